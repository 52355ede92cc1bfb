// The grid layout: cells in rows inside padding, fixed or fitted column counts, content sizing
// that keeps the top edge, and cells made at run time picked up before the frame is drawn.
#include "UiTest.h"
#include "engine/ui/GridLayoutGroup.h"

using namespace Engine;
using Slurp::Test::UiTest;

namespace {

class GridLayoutTest : public UiTest {
protected:
    // A 1000-wide content object anchored to the top of the canvas, with `cells` children.
    GridLayoutGroup* Grid(int cells, int columns) {
        MakeCanvas();
        content = Rect("Content", nullptr, {1000, 100}, {0, 0}, {0.5f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {200, 250};
        grid->spacing = {20, 30};
        grid->padding = Vector4(10, 10, 40, 60);
        grid->constraintCount = columns;
        for (int i = 0; i < cells; ++i) Rect("Cell" + std::to_string(i), content->transform(), {5, 5});
        grid->SetLayoutNow();
        return grid;
    }
    // A cell's rectangle relative to the content's top-left corner, y down.
    UiRect Cell(int i) {
        UiRect c = content->transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>()->WorldRect();
        UiRect p = content->WorldRect();
        return {c.x - p.x, (p.y + p.height) - (c.y + c.height), c.width, c.height};
    }
    RectTransform* content = nullptr;
};

}  // namespace

TEST_F(GridLayoutTest, FixedColumnsFillRowsLeftToRightAndCentreAShortRow) {
    Grid(5, 3);
    // Row width 3 x 200 + 2 x 20 = 640 inside 980: 170 on each side after the left padding.
    EXPECT_FLOAT_EQ(Cell(0).x, 10 + 170);
    EXPECT_FLOAT_EQ(Cell(0).y, 40);
    EXPECT_FLOAT_EQ(Cell(1).x, 10 + 170 + 220);
    EXPECT_FLOAT_EQ(Cell(2).x, 10 + 170 + 440);
    EXPECT_FLOAT_EQ(Cell(3).y, 40 + 250 + 30);
    // The second row holds two cells, centred: 420 wide.
    EXPECT_FLOAT_EQ(Cell(3).x, 10 + (980 - 420) / 2.0f);
    EXPECT_FLOAT_EQ(Cell(4).width, 200);
    EXPECT_FLOAT_EQ(Cell(4).height, 250);
}

TEST_F(GridLayoutTest, ColumnsFitTheWidthWhenNotFixed) {
    GridLayoutGroup* grid = Grid(9, 0);
    EXPECT_EQ(grid->Columns(), 4);  // (980 + 20) / 220 = 4.5
    content->SetSizeDelta({500, 100});
    EXPECT_EQ(grid->Columns(), 2);
}

TEST_F(GridLayoutTest, ContentHeightFollowsTheRowsAndKeepsItsTopEdge) {
    GridLayoutGroup* grid = Grid(7, 3);
    const float top = content->WorldRect().y + content->WorldRect().height;
    // Three rows: 40 + 3 x 250 + 2 x 30 + 60.
    EXPECT_FLOAT_EQ(content->WorldRect().height, 910);
    EXPECT_FLOAT_EQ(grid->PreferredHeight(0), 100);
    // A pivot at the centre still grows downwards.
    content->SetPivot({0.5f, 0.5f});
    content->SetAnchoredPosition({0, -455});
    grid->SetLayoutNow();
    EXPECT_FLOAT_EQ(content->WorldRect().y + content->WorldRect().height, top);
}

TEST_F(GridLayoutTest, CellsMadeOrSwitchedOffAtRunTimeAreLaidOutBeforeTheFrameIsDrawn) {
    Grid(2, 2);
    auto* late = Rect("Late", content->transform(), {5, 5});
    content->transform()->GetChild(0)->gameObject()->SetActive(false);
    Step();
    // The inactive first cell takes no place: the second and the new one share the first row.
    EXPECT_FLOAT_EQ(Cell(1).y, 40);
    EXPECT_FLOAT_EQ(Cell(2).y, 40);
    EXPECT_FLOAT_EQ(late->WorldRect().width, 200);
    EXPECT_FLOAT_EQ(content->WorldRect().height, 40 + 250 + 60);
}
