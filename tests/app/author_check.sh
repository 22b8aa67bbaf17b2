#!/bin/sh
# ragrail-author from outside, as a designer runs it, on copies of shipped templates.
#   author_check.sh RAGRAIL_AUTHOR CONTENT_DIR
bin=$1
content=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "author_check: $*" >&2; exit 1; }

# add-references to --out: the source stays as it was, the result has each mapping's two variants
# more, and says so a line each.
cp "$content/characters/CasualGuy.json" "$dir/guy.json"
cp "$dir/guy.json" "$dir/guy.orig"
"$bin" add-references "$dir/guy.json" --out "$dir/guy-refs.json" >"$dir/out" 2>"$dir/err" || { cat "$dir/err"; fail "add-references failed"; }
cmp -s "$dir/guy.json" "$dir/guy.orig" || fail "--out changed the source file"
before=$(grep -o '"ropeType"' "$dir/guy.json" | wc -l)
after=$(grep -o '"ropeType"' "$dir/guy-refs.json" | wc -l)
mappings=$(grep -o '"boneID"' "$dir/guy.json" | wc -l)
[ "$after" -eq $((before + 2 * mappings)) ] || fail "expected $((before + 2 * mappings)) rope variants, found $after"
[ "$(grep -c ': added ' "$dir/out")" -eq $((2 * mappings)) ] || fail "not one line per added variant"
grep -q 'LeftHand: added Candy -> Skeleton/.*/LeftHandWrap/Candy$' "$dir/out" || fail "the Candy variant of the left hand is not its wrap's first child"
# Written back in place, twice: the entries are added again, as the editor's command does.
"$bin" add-references "$dir/guy.json" --force >/dev/null 2>&1 && "$bin" add-references "$dir/guy.json" >/dev/null 2>&1 ||
    fail "add-references in place failed"
[ "$(grep -o '"ropeType"' "$dir/guy.json" | wc -l)" -eq $((before + 4 * mappings)) ] || fail "running it twice did not add twice"

# Comments: a commented template is rewritten in place only with --force; without it one line
# says how many comment lines would go and nothing is written. To --out the source keeps them
# and a warning says the result has none. "//" inside a string is no comment; a line counts once.
cp "$content/characters/CasualGuy.json" "$dir/commented.json"
cp "$dir/commented.json" "$dir/commented.orig"
comments=$(grep -c '^ *//' "$dir/commented.json")
[ "$comments" -gt 0 ] || fail "CasualGuy.json has no comments to test with"
"$bin" add-references "$dir/commented.json" >"$dir/out" 2>"$dir/err"
code=$?
[ "$code" -eq 1 ] && [ "$(wc -l <"$dir/err")" -eq 1 ] || { cat "$dir/err"; fail "commented, in place: exit $code, expected 1 and one line"; }
grep -q "would lose its $comments comment lines; nothing written" "$dir/err" || fail "the refusal does not count $comments comment lines: $(cat "$dir/err")"
cmp -s "$dir/commented.json" "$dir/commented.orig" || fail "the refused rewrite changed the file"
[ ! -s "$dir/out" ] || fail "the refused rewrite printed changes"
"$bin" add-references "$dir/commented.json" --out "$dir/uncommented.json" >/dev/null 2>"$dir/err" || fail "--out of a commented file failed"
grep -q "warning: the $comments comment lines of .*commented.json are not carried into .*uncommented.json" "$dir/err" || fail "--out does not warn of the comments: $(cat "$dir/err")"
"$bin" add-references "$dir/commented.json" --force >/dev/null 2>"$dir/err" || fail "--force failed"
grep -q "warning: $comments comment lines of .*commented.json dropped (--force)" "$dir/err" || fail "--force does not say what it dropped: $(cat "$dir/err")"
! grep -q '//' "$dir/commented.json" || fail "--force left comments"
printf '{"name": "Url", "note": "http://example/*x*/",\n  /* two\n  lines */ "components": [{"type": "HitEnabler"}]} // last\n' >"$dir/url.json"
"$bin" add-references "$dir/url.json" 2>"$dir/err"
grep -q "would lose its 2 comment lines" "$dir/err" || fail "comments miscounted around a string: $(cat "$dir/err")"

# Bad input: one error line, exit 1, the file untouched.
for case in broken empty; do
    case $case in
    broken) printf '{"name": "X", "components": [' >"$dir/$case.json" ;;
    empty) printf '{"name": "NoEnabler", "children": [{"name": "A"}]}' >"$dir/$case.json" ;;
    esac
    cp "$dir/$case.json" "$dir/$case.orig"
    "$bin" add-references "$dir/$case.json" >"$dir/out" 2>"$dir/err"
    code=$?
    [ "$code" -eq 1 ] || fail "$case: exit status $code, expected 1"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || { cat "$dir/err"; fail "$case: not one error line"; }
    grep -q "$case.json" "$dir/err" || fail "$case: the error does not name the file"
    cmp -s "$dir/$case.json" "$dir/$case.orig" || fail "$case: the file was changed"
    [ ! -s "$dir/out" ] || fail "$case: printed changes"
done
# break: the chunk count set, the cut shown; the same seed the same cut.
printf '{"name": "Pot", "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer"}, {"type": "MeshDestruction"}]}' >"$dir/pot.json"
"$bin" break "$dir/pot.json" --chunks 5 --seed 3 >"$dir/out" 2>"$dir/err" || { cat "$dir/err"; fail "break failed"; }
grep -q '"chunkCount": 5' "$dir/pot.json" || fail "break did not set chunkCount 5"
grep -q 'chunkCount 12 -> 5' "$dir/out" || fail "break did not say what it changed"
sizes=$(sed -n 's/.*triangles per chunk \([0-9 ]*\).*/\1/p' "$dir/out")
[ "$(echo $sizes | wc -w)" -eq 5 ] || fail "not five chunks: $sizes"
total=0; for n in $sizes; do total=$((total + n)); done
[ "$total" -eq 12 ] || fail "the cube's 12 triangles are not all in the chunks ($sizes)"
"$bin" break "$dir/pot.json" --chunks 5 --seed 3 | grep -q "triangles per chunk $sizes" || fail "the same seed cut differently"
for bad in "--chunks 0" "--chunks many" "--seed 2" "--chunks 3 --chunks 4" "--chunks 3 --shards 2"; do
    cp "$dir/pot.json" "$dir/pot.orig"
    # shellcheck disable=SC2086
    "$bin" break "$dir/pot.json" $bad >/dev/null 2>"$dir/err"
    [ $? -eq 1 ] && [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "break $bad: not one error line and exit 1"
    cmp -s "$dir/pot.json" "$dir/pot.orig" || fail "break $bad changed the file"
done
printf '{"name": "Pot", "components": [{"type": "MeshDestruction"}]}' >"$dir/bare.json"
"$bin" break "$dir/bare.json" --chunks 3 2>"$dir/err"
[ $? -eq 1 ] && grep -q 'needs a MeshFilter and a MeshRenderer' "$dir/err" || fail "break without a mesh is not refused"

# dismember: the bones set, each checked against the skeleton.
sed 's/"components": \[/"components": [{"type": "CharacterBreaker", "ragdoll": "", "boneID": []},/' \
    "$content/characters/CasualGuy.json" >"$dir/breakable.json"
"$bin" dismember "$dir/breakable.json" --bones LeftHand,Head --force >"$dir/out" 2>"$dir/err" || { cat "$dir/err"; fail "dismember failed"; }
grep -q 'boneID \[\] -> \["LeftHand","Head"\]' "$dir/out" || fail "dismember did not say what it changed"
for bad in "--bones Tail" "--bones Nope" "--bones" ""; do
    cp "$dir/breakable.json" "$dir/breakable.orig"
    # shellcheck disable=SC2086
    "$bin" dismember "$dir/breakable.json" $bad >/dev/null 2>"$dir/err"
    [ $? -eq 1 ] && [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "dismember $bad: not one error line and exit 1"
    cmp -s "$dir/breakable.json" "$dir/breakable.orig" || fail "dismember $bad changed the file"
done

# replace-mesh: the replacer pointed at a skinned model and a rig root of the template.
sed 's/"components": \[/"components": [{"type": "MeshReplacer"},/' "$content/characters/CasualGuy.json" >"$dir/rebind.json"
"$bin" replace-mesh "$dir/rebind.json" --source Body --rig Skeleton/Hips --force >"$dir/out" 2>"$dir/err" ||
    { cat "$dir/err"; fail "replace-mesh failed"; }
grep -q 'targetRigRoot null -> "Skeleton/Hips"' "$dir/out" || fail "replace-mesh did not say what it changed"
for bad in "--source HitArea --rig Skeleton/Hips" "--source Nowhere --rig Skeleton" "--source Body --rig Nowhere" "--source Body"; do
    cp "$dir/rebind.json" "$dir/rebind.orig"
    # shellcheck disable=SC2086
    "$bin" replace-mesh "$dir/rebind.json" $bad >/dev/null 2>"$dir/err"
    [ $? -eq 1 ] && [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "replace-mesh $bad: not one error line and exit 1"
    cmp -s "$dir/rebind.json" "$dir/rebind.orig" || fail "replace-mesh $bad changed the file"
done
"$bin" replace-mesh "$dir/rebind.json" --source HitArea --rig Skeleton 2>&1 | grep -q 'Source model has no SkinnedMeshRenderer.' ||
    fail "a model without a skinned mesh is not told in the command's words"

"$bin" add-references "$dir/missing.json" 2>"$dir/err"
[ $? -eq 1 ] && grep -q 'no file at' "$dir/err" || fail "a missing file is not one clear error"
"$bin" no-such-command "$dir/guy.json" >/dev/null 2>"$dir/err"
[ $? -eq 2 ] && grep -q '^usage: ragrail-author' "$dir/err" || fail "an unknown command does not give the usage and exit 2"
exit 0
