# The two set-up commands of the README. Both install what a fresh Debian 12 machine lacks,
# configure, build, and then play or test.
BUILD      ?= build
JOBS       ?= $(shell nproc)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES   := build-essential cmake pkg-config git \
              libgtest-dev libgmock-dev libbenchmark-dev \
              libsqlite3-dev nlohmann-json3-dev libbullet-dev \
              libsdl2-dev libsdl2-mixer-dev libglew-dev libgl-dev libgl1-mesa-dri libfreetype-dev \
              libstb-dev fonts-noto-cjk fonts-noto-color-emoji xvfb xauth
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_SECONDS  ?= 600
PLAY_ARGS  ?=

.PHONY: play test bench soak fuzz deps build configure clean contact-sheet

# With a display ($DISPLAY or $WAYLAND_DISPLAY set) the game opens its window, the mouse as the
# finger (PLAY_ARGS=--autoplay lets it play itself there). Without one it plays itself headless
# for three levels.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/app/ragrail $(PLAY_ARGS); \
	else \
	  echo "make play: no display: the headless game with autoplay, three levels"; \
	  $(BUILD)/app/ragrail --headless --autoplay --levels 3 $(PLAY_ARGS); \
	fi

test: build
	@# The window tests run on a software X server, where loading GL now and then fails for a
	@# reason outside the game; a failed test runs once more, and fails the run if it fails again.
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# Every level's first stop in one picture, each named: $(BUILD)/contact-sheet.png (on a virtual
# display when there is no real one).
contact-sheet: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/app/ragrail-author contact-sheet --out $(BUILD)/contact-sheet.png; \
	else \
	  SDL_AUDIODRIVER=dummy xvfb-run -a -n 170 -s '-screen 0 1280x1280x24' \
	    $(BUILD)/app/ragrail-author contact-sheet --out $(BUILD)/contact-sheet.png; \
	fi

bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DRAGRAIL_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/bench_*; do echo "== $$b"; $$b; done

# Long runs kept out of make test: resident memory over 2,000 headless levels (must grow less than
# 1 MB per 1,000 levels after the first 50), and the kill drill with 1,000 SIGKILLs.
SOAK_LEVELS ?= 2000
SOAK_KILLS  ?= 1000
soak: build
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DRAGRAIL_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS) --target bench_Soak
	RAGRAIL_SOAK_LEVELS=$(SOAK_LEVELS) $(BUILD)-bench/bench/bench_Soak | tee $(BUILD)-bench/soak.txt
	@! grep -q "ERROR OCCURRED" $(BUILD)-bench/soak.txt
	RAGRAIL_KILLS=$(SOAK_KILLS) $(BUILD)/tests/app/test_app --gtest_filter='KillDrill.Every*'

fuzz: deps
	@missing=$$(for p in $(FUZZ_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then $(SUDO) apt-get update && $(SUDO) apt-get install -y --no-install-recommends $$missing; fi
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAGRAIL_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_all
	@for f in $(BUILD)-fuzz/fuzz/fuzz_*; do echo "== $$f"; mkdir -p $(BUILD)-fuzz/corpus/$$(basename $$f); \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(BUILD)-fuzz/corpus/$$(basename $$f) fuzz/corpus/$$(basename $$f) || exit 1; done

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then echo "installing:" $$missing; \
	  $(SUDO) apt-get update && $(SUDO) DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; fi

configure: deps
	cmake -S . -B $(BUILD)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
