#include "ui/controls/TQmrtFrameController.h"

#include "ui/controls/IQmrtFrameControllerClient.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace qmrt;

namespace {

// Records every property write, in order. Its colour properties take VCL values by name, as the
// control set's do.
class TRecordingControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(vcl::TColor Color READ colorVcl WRITE setColorVcl)
    Q_PROPERTY(vcl::TColor FocusColor READ focusColorVcl WRITE setFocusColorVcl)
    Q_PROPERTY(bool ParentColor READ parentColor WRITE setParentColor)
    Q_PROPERTY(qmrt::TSides FrameSides READ frameSides WRITE setFrameSides)
    Q_PROPERTY(bool FrameVisible READ frameVisible WRITE setFrameVisible)

public:
    QV_VCL_COLOR(color, setColor)
    QV_VCL_COLOR(focusColor, setFocusColor)
    QStringList writes;
    QColor color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c, writes << "Color"; }
    QColor focusColor() const { return m_focus; }
    void setFocusColor(const QColor& c) { m_focus = c, writes << "FocusColor"; }
    bool parentColor() const { return m_parentColor; }
    void setParentColor(bool v) { m_parentColor = v, writes << "ParentColor"; }
    TSides frameSides() const { return m_sides; }
    void setFrameSides(TSides v) { m_sides = v, writes << "FrameSides"; }
    bool frameVisible() const { return m_visible; }
    void setFrameVisible(bool v) { m_visible = v, writes << "FrameVisible"; }

private:
    QColor m_color, m_focus;
    bool m_parentColor = false, m_visible = false;
    TSides m_sides;
};

class TClientControl : public QWidget, public IQmrtFrameControllerClient
{
public:
    int calls = 0;
    void FrameControllerChanged() override { ++calls; }
};

} // namespace

TEST(TQmrtFrameController, AttachWritesEverySettingTheControlHas)
{
    TQmrtFrameController controller;
    controller.setFrameSides(sdTop);
    TRecordingControl control;
    controller.AttachPanel(&control);
    EXPECT_EQ(control.writes, QStringList({"ParentColor", "Color", "FocusColor", "FrameSides", "FrameVisible"}));
    EXPECT_EQ(control.frameSides(), TSides(sdTop));
    EXPECT_TRUE(control.dynamicPropertyNames().isEmpty());
    controller.AttachPanel(&control); // once only
    EXPECT_EQ(controller.attachedControls().size(), 1);
}

TEST(TQmrtFrameController, ParentColorSkipsColourOnAttach)
{
    TQmrtFrameController controller;
    controller.setParentColor(true);
    TRecordingControl control;
    controller.AttachPanel(&control);
    EXPECT_FALSE(control.writes.contains("Color"));
    EXPECT_TRUE(control.parentColor());
}

TEST(TQmrtFrameController, ColourCarriesFocusColourAndEndsParentColor)
{
    TQmrtFrameController controller;
    controller.setParentColor(true);
    TRecordingControl control;
    controller.AttachPanel(&control);
    control.writes.clear();
    controller.setColor(Qt::red);
    EXPECT_EQ(controller.focusColor(), QColor(Qt::red)); // it equalled the old colour
    EXPECT_FALSE(controller.parentColor());
    EXPECT_EQ(control.writes, QStringList({"Color"}));
    controller.setFocusColor(Qt::blue);
    controller.setColor(Qt::green);
    EXPECT_EQ(controller.focusColor(), QColor(Qt::blue));
}

TEST(TQmrtFrameController, ClearingParentColorSendsColourToo)
{
    TQmrtFrameController controller;
    controller.setParentColor(true);
    TRecordingControl control;
    controller.AttachPanel(&control);
    control.writes.clear();
    controller.setParentColor(false);
    EXPECT_EQ(control.writes, QStringList({"ParentColor", "Color"}));
}

TEST(TQmrtFrameController, HotTrackShowsFramesOnAllSides)
{
    TQmrtFrameController controller;
    controller.setFrameSides(sdLeft);
    TRecordingControl control;
    controller.AttachPanel(&control);
    control.writes.clear();
    controller.setFrameHotTrack(true);
    EXPECT_TRUE(controller.frameVisible());
    EXPECT_EQ(controller.frameSides(), allSides);
    EXPECT_EQ(control.writes, QStringList({"FrameVisible"})); // the sides are not broadcast
}

TEST(TQmrtFrameController, RejectsStylesOutsideTheFrameStyleRange)
{
    TQmrtFrameController controller;
    controller.setFrameStyle(fsFlatRounded);
    EXPECT_EQ(controller.frameStyle(), fsFlat);
    controller.setFrameHotStyle(fsStatus);
    EXPECT_EQ(controller.frameHotStyle(), fsStatus);
}

TEST(TQmrtFrameController, AssignBroadcastsOnceAfterCopying)
{
    TQmrtFrameController source;
    source.setColor(Qt::red);
    source.setFrameSides(sdBottom);
    source.setFlatButtons(false);
    TQmrtFrameController target;
    TClientControl client;
    target.AttachPanel(&client);
    EXPECT_EQ(client.calls, 1);
    QSignalSpy spy(&target, &TQmrtFrameController::settingsChanged);
    target.Assign(source);
    EXPECT_EQ(client.calls, 2);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(target.color(), QColor(Qt::red));
    EXPECT_EQ(target.frameSides(), TSides(sdBottom));
    EXPECT_FALSE(target.flatButtons());
}

TEST(TQmrtFrameController, UpdatesAreHeldUntilTheLastEnd)
{
    TQmrtFrameController controller;
    TClientControl client;
    controller.AttachPanel(&client);
    controller.BeginUpdate();
    controller.BeginUpdate();
    controller.setColor(Qt::red);
    controller.setFrameVisible(true);
    controller.EndUpdate();
    EXPECT_EQ(client.calls, 1);
    controller.EndUpdate();
    EXPECT_EQ(client.calls, 2);
    controller.EndUpdate(); // an unmatched end does not leave the counter negative
    controller.setFrameVisible(false);
    EXPECT_EQ(client.calls, 4);
}

TEST(TQmrtFrameController, DestroyedControlLeavesTheList)
{
    TQmrtFrameController controller;
    auto* control = new TRecordingControl;
    controller.AttachPanel(control);
    delete control;
    EXPECT_TRUE(controller.attachedControls().isEmpty());
    controller.setColor(Qt::red); // must not touch the dead control
}

#include "TQmrtFrameControllerTest.moc"
