/*
 * Opens over the in-level screen, plays the lose sound and builds a centred row of cells from the
 * target panel's cards that still have a count. The counts summed on the way pick the message and
 * hint keys through WordsFor. The retry listener is held by its id between OnEnable and OnDisable,
 * and Retry closes the screens before it asks for the scene again.
 */
#include "screens/LosePanel.h"

#include <vector>

#include "core/audio/AudioManager.h"
#include "engine/text/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/targets/Target.h"
#include "hud/targets/TargetPanel.h"
#include "screens/GamePanel.h"
#include "screens/ScreenLinks.h"

namespace Panels {

SLURP_COMPONENT(LosePanel, "LosePanel");

void LosePanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "retryButton", retryButton);
    Engine::Field(v, "loseSound", loseSound);
    Engine::Field(v, "targetsRow", targetsRow);
    Engine::Field(v, "targetCell", targetCell);
    Engine::Field(v, "messageText", messageText);
    Engine::Field(v, "hintText", hintText);
    Engine::Field(v, "cellSpacing", cellSpacing);
}

void LosePanel::OnEnable() {
    Panel::OnEnable();
    if (!retryButton) return;
    // A second enable without a disable in between would otherwise leave two listeners, and one
    // tap would retry twice.
    if (_retryListener) retryButton->onClick.RemoveListener(_retryListener);
    _retryListener = retryButton->onClick.AddListener([] { Retry(); });
}

void LosePanel::OnDisable() {
    Panel::OnDisable();
    if (retryButton && _retryListener) retryButton->onClick.RemoveListener(_retryListener);
    // Zero stands for no listener, so the next OnEnable does not try to remove a stale id.
    _retryListener = 0;
}

void LosePanel::Open() {
    Panel::Open();
    ShowTargetsLeft();
    if (loseSound) Scripts::Core::AudioManager::I()->Play2DSound(loseSound);
    Screens().Close<GamePanel>();
}

std::string LosePanel::LeftMessage(int left) { return Engine::Strings::Format("lose.left", {static_cast<long long>(left)}); }

// "Most" is more than half of what the level asked for.
LosePanel::Words LosePanel::WordsFor(int left, int required) {
    if (left <= 0) return {"lose.outOfTime", "lose.growFirst"};
    // With 6 required, 2 left gives 4 < 6 and the close title; 3 left gives 6 < 6, which is false,
    // so exactly half missing still gets the plain count.
    if (2 * left < required) return {"lose.soCloseTitle", "lose.left"};
    return {"lose.targetsLeft", "lose.growFirst"};
}

void LosePanel::ShowTargetsLeft() {
    auto* targets = Screens().GetPanel<UI::TargetPanel>();
    if (!targets || !targetsRow) return;
    // Runs backwards so that the indices still to visit stay valid even if a destroyed child
    // leaves the list at once.
    for (int i = targetsRow->ChildCount() - 1; i >= 0; --i) Engine::Object::Destroy(targetsRow->GetChild(i)->gameObject());
    std::vector<UI::Target*> open;
    for (const Engine::Ref<UI::Target>& card : targets->Targets())
        if (card && card->Count() > 0) open.push_back(card.Get());
    _cells = 0;
    // `required` sums the finished cards too, while `left` grows only from the open ones below.
    int left = 0, required = 0;
    for (const Engine::Ref<UI::Target>& card : targets->Targets())
        if (card) required += card->Required();
    // Centres the row on 0: three open cards at the default spacing of 170 land at -170, 0 and
    // 170. The size becomes an int before the subtraction, as an unsigned 0 - 1 would wrap.
    const float first = -0.5f * static_cast<float>(static_cast<int>(open.size()) - 1) * cellSpacing;
    for (UI::Target* card : open) {
        // Added before the template check, so the words count correctly even when no cell can be
        // built.
        left += card->Count();
        if (!targetCell || !targetCell->Root()) continue;
        Engine::GameObject* cell = Engine::Instantiate(targetCell->Root(), targetsRow.Get(), false);
        if (auto* rt = cell->GetComponent<Engine::RectTransform>())
            rt->SetAnchoredPosition(Engine::Vector2(first + static_cast<float>(_cells) * cellSpacing, 0.0f));
        if (Engine::Transform* icon = cell->transform()->Find("Icon"))
            if (auto* image = icon->GetComponent<Engine::Image>()) image->SetSprite(card->Sprite());
        if (Engine::Transform* count = cell->transform()->Find("Count"))
            if (auto* label = count->GetComponent<Engine::Label>()) label->SetText("x" + Engine::Strings::FormatNumber(card->Count()));
        // The cells pop in one after another as the card opens.
        cell->transform()->SetLocalScale(Engine::Vector3(0.01f));
        // The delay grows with the cell's index: 0.35, 0.47 and 0.59 seconds for the first three.
        Engine::DOScale(cell->transform(), 1.0f, 0.35f)
            .SetEase(Engine::Ease::OutBack)
            .SetDelay(0.35f + 0.12f * static_cast<float>(_cells))
            .SetUpdate(true)
            .SetTarget(cell->transform());
        ++_cells;
    }
    // A wide row (five or six left) shrinks to the card.
    const float width = static_cast<float>(_cells) * cellSpacing;
    // Five cells at 170 make 850 units and scale to about 0.89; four make 680 and keep full size.
    // No cells give a width of 0, which never reaches the division.
    const float fit = width > 760.0f ? 760.0f / width : 1.0f;
    targetsRow->SetLocalScale(Engine::Vector3(fit, fit, 1.0f));
    const Words words = WordsFor(left, required);
    const long long count = left;
    if (messageText) messageText->SetKey(words.message, {count});
    if (hintText) hintText->SetKey(words.hint, {count});
}

void LosePanel::Retry() {
    Screens().Close<LosePanel>();
    Screens().Close<GamePanel>();
    RetryGameScene();
}

}  // namespace Panels
