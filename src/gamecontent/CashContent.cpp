#include "gamecontent/CashContent.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/CashManager.h"

void RegisterCashContent(engine::ComponentRegistry& registry) {
    if (!registry.BeginModule("cash")) return;
    registry.RegisterComponent<CashManager>("CashManager")
        .Field("_cashBtn", &CashManager::_cashBtn)
        .Field("_cashTxt", &CashManager::_cashTxt);
}
