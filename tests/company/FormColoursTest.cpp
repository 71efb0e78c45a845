// Every colour the layouts of the company side give, checked on the rendered form: the face, frame
// or text pixels a widget paints, or, where a colour is only stored, the colour the control holds.
// The expected value is the layout's VCL number ($00BBGGRR), split into its bytes here.
#include "company/ca/Tfrm_CANumberErr.h"
#include "company/ca/Tfrm_NoDriver.h"
#include "company/ca/Tfrm_PrivateKeyInput.h"
#include "company/lists/TCompanyGrid.h"
#include "company/lists/TCompanyGridModel.h"
#include "company/lists/TFrmCompanyMgrView.h"
#include "company/newcompany/Tfrm_NewCompany_SBMM.h"
#include "company/newcompany/Tfrm_NewCompany_STD.h"
#include "company/newcompany/Tfrm_NewCompany_ZJ.h"
#include "company/pickers/TDepartmentListModel.h"
#include "company/pickers/TfrmSelectQYXX.h"
#include "company/pickers/Tfrm_SelectBM.h"
#include "company/welcome/TfrmKprxWelcome.h"
#include "company/wizard/TFrameBaseInfo_STD.h"
#include "company/wizard/TFrmRegisteCompany.h"
#include "company/wizard/TframeBaseInfo_SBMM.h"
#include "company/wizard/TframeBaseInfo_SH.h"
#include "company/wizard/TframeBaseInfo_ZJ.h"
#include "company/wizard/TframeDBBackup.h"
#include "company/wizard/TframePWDSet.h"
#include "company/wizard/TframeTaxInfo.h"
#include "company/wizard/TframeTaxorCollect.h"

#include "shell/HostAccess.h"
#include "shell/intf/HostIntf.h"
#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using testsupport::findByName;

namespace {

// The layout's number read as the platform reads it: red in the low byte, blue in the third.
QColor partColour(qint32 number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

const QColor black(0, 0, 0);

// The widget's own painting, without its children, over a plain fill.
QImage ownRender(QWidget* w, const QColor& fill)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(fill);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

QRect inset(const QImage& image, int by)
{
    return image.rect().adjusted(by, by, -by, -by);
}

// The colour most pixels of the area have.
QColor dominant(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts) {
        if (n > most) {
            best = rgb;
            most = n;
        }
    }
    return QColor::fromRgb(best);
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The text's own colour: the pixel of the area farthest from the background, which is a pixel
// the glyphs cover whole.
QColor ink(const QImage& image, const QRect& area, const QColor& background)
{
    QColor best = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (distance(c, background) > distance(best, background))
                best = c;
        }
    }
    return best;
}

QColor faceOf(QWidget* w)
{
    const QImage image = ownRender(w, black);
    return dominant(image, inset(image, 2));
}

QColor frameOf(QWidget* w)
{
    return ownRender(w, black).pixelColor(0, w->height() / 2);
}

// A label's text: the colour its painting takes from the palette (its small glyphs cover few
// pixels whole, so the pixels alone do not tell the colour exactly).
QColor labelInk(QWidget* w)
{
    const QPalette::ColorGroup group =
        !w->isEnabled() ? QPalette::Disabled : (w->isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    return w->palette().color(group, w->foregroundRole());
}

// An edit's text (or prompt) over its own face, inside its border.
QColor editInk(QWidget* w)
{
    const QImage image = ownRender(w, black);
    const QRect inner = inset(image, 3);
    return ink(image, inner, dominant(image, inner));
}

template <class T>
T* child(QWidget* form, const char* name)
{
    return findByName<T>(form, name);
}

using TProbe = std::function<QColor(QWidget* form)>;

TProbe face(const char* name)
{
    return [name](QWidget* f) { return faceOf(child<QWidget>(f, name)); };
}
TProbe frame(const char* name)
{
    return [name](QWidget* f) { return frameOf(child<QWidget>(f, name)); };
}
TProbe text(const char* name)
{
    return [name](QWidget* f) { return labelInk(child<QWidget>(f, name)); };
}
// The prompt of an empty edit that does not have the focus.
TProbe prompt(const char* name)
{
    return [name](QWidget* f) {
        auto* edit = child<TYRNEdit>(f, name);
        edit->clear();
        edit->clearFocus();
        return editInk(edit);
    };
}
// What the edit shows once it holds digits.
TProbe typed(const char* name)
{
    return [name](QWidget* f) {
        auto* edit = child<TYRNEdit>(f, name);
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("8888888888"));
        edit->clearFocus();
        return editInk(edit);
    };
}
template <class T>
TProbe stored(const char* name, QColor (T::*getter)() const)
{
    return [name, getter](QWidget* f) {
        T* w = child<T>(f, name);
        return w ? (w->*getter)() : QColor();
    };
}

struct TColourRow
{
    const char* widget;
    const char* property; // the layout's property, or what is measured
    qint32 part; // the number the layouts give
    TProbe probe;
    std::function<void(QWidget* form)> before = {};
};

struct TFormCase
{
    const char* name;
    std::function<QWidget*(wizardtest::TStepWindow& window)> make;
    std::vector<TColourRow> rows;
};

template <class T>
std::function<QWidget*(wizardtest::TStepWindow&)> dialog()
{
    return [](wizardtest::TStepWindow&) -> QWidget* {
        auto* form = new T;
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    };
}

template <class T>
std::function<QWidget*(wizardtest::TStepWindow&)> frameInWizard()
{
    return [](wizardtest::TStepWindow& window) -> QWidget* { return window.template place<T>(); };
}

void speedButtonRows(std::vector<TColourRow>& rows, const char* name)
{
    rows.push_back({name, "Color", 16777215, stored(name, &TYRNSpeedButton::color)});
    rows.push_back({name, "ColorWhenDown", 15527148, stored(name, &TYRNSpeedButton::colorWhenDown)});
    rows.push_back({name, "HotTrackColor", 16316920, stored(name, &TYRNSpeedButton::hotTrackColor)});
    rows.push_back({name, "LightColor", 13421772, stored(name, &TYRNSpeedButton::lightColor)});
    rows.push_back({name, "ShadowColor", 13421772, stored(name, &TYRNSpeedButton::shadowColor)});
}

// The company grid's header and cells, where the grid paints them.
TProbe gridHeader(bool line)
{
    return [line](QWidget* f) {
        auto* grid = child<TCompanyGrid>(f, "VSTMain");
        QHeaderView* header = grid->horizontalHeader();
        QImage image(header->viewport()->size(), QImage::Format_ARGB32);
        image.fill(black);
        header->viewport()->render(&image);
        const int left = header->sectionViewportPosition(TCompanyGridModel::colName);
        const int right = left + header->sectionSize(TCompanyGridModel::colName) - 1;
        return image.pixelColor(line ? right : left + 3, 3);
    };
}
TProbe gridCell(int row, bool onLine)
{
    return [row, onLine](QWidget* f) {
        auto* grid = child<TCompanyGrid>(f, "VSTMain");
        QImage image(grid->viewport()->size(), QImage::Format_ARGB32);
        image.fill(black);
        grid->viewport()->render(&image);
        const int x = grid->columnViewportPosition(TCompanyGridModel::colName) + 3;
        const int top = grid->rowViewportPosition(row);
        return image.pixelColor(x, onLine ? top + grid->rowHeight(row) - 1 : top + 3);
    };
}

// A picker's grid: the line under a cell, or the text in it, as the viewport paints them.
enum class TCellPart
{
    Line,
    Text,
};
TProbe pickerCell(const char* name, int column, TCellPart part)
{
    return [name, column, part](QWidget* f) {
        auto* grid = child<QTableView>(f, name);
        QImage image(grid->viewport()->size(), QImage::Format_ARGB32);
        image.fill(black);
        grid->viewport()->render(&image);
        const QRect cell = grid->visualRect(grid->model()->index(0, column));
        if (part == TCellPart::Line)
            return image.pixelColor(cell.left() + 3, grid->rowViewportPosition(0) + grid->rowHeight(0) - 1);
        const QRect inner = cell.adjusted(1, 1, -2, -2);
        return ink(image, inner, dominant(image, inner));
    };
}
TProbe pickerHeaderText(const char* name, int column)
{
    return [name, column](QWidget* f) {
        QHeaderView* header = child<QTableView>(f, name)->horizontalHeader();
        QImage image(header->viewport()->size(), QImage::Format_ARGB32);
        image.fill(black);
        header->viewport()->render(&image);
        const int left = header->sectionViewportPosition(column);
        const QRect inner(left + 2, 2, header->sectionSize(column) - 4, header->height() - 4);
        return ink(image, inner, dominant(image, inner));
    };
}

TProbe pickerHeaderFace(const char* name, int column)
{
    return [name, column](QWidget* f) {
        QHeaderView* header = child<QTableView>(f, name)->horizontalHeader();
        QImage image(header->viewport()->size(), QImage::Format_ARGB32);
        image.fill(black);
        header->viewport()->render(&image);
        return image.pixelColor(header->sectionViewportPosition(column) + 2, 2);
    };
}

// A pixel of the whole form as it shows.
TProbe shown(int x, int y)
{
    return [x, y](QWidget* f) { return f->grab().toImage().pixelColor(x, y); };
}

// Every company of the host, as a picker is handed its candidates.
std::shared_ptr<IKjywrInfos> allCompanies()
{
    std::shared_ptr<IKjywrInfos> list;
    if (const auto manager = GetKjywrInfoManager())
        manager->LoadKjywrInfos(list, QString(), 1);
    return list;
}

std::vector<TColourRow> companyViewRows()
{
    std::vector<TColourRow> rows = {
        {"pnlSearch", "Color", 16777215, face("pnlSearch")},
        {"chbAll", "HookColor", 32768, stored("chbAll", &TYRNCheckBox::hookColor)},
        {"lblQYZSCaption", "FontColor", 16777215, text("lblQYZSCaption")},
        {"lblYSBCaption", "FontColor", 16777215, text("lblYSBCaption")},
        {"lblWSBCaption", "FontColor", 16777215, text("lblWSBCaption")},
        {"lbl_QYZS", "FontColor", 16777215, text("lbl_QYZS")},
        {"lbl_YSB", "FontColor", 16777215, text("lbl_YSB")},
        {"lbl_WSB", "FontColor", 16777215, text("lbl_WSB")},
        {"pnl_Vst", "BorderColor", 14737632, frame("pnl_Vst")},
        {"VSTMain", "header fill", 16381684, gridHeader(false)},
        {"VSTMain", "header line", 15855084, gridHeader(true)},
        // Row 0 is the focused one, drawn selected.
        {"VSTMain", "odd row", 15921906, gridCell(1, false)},
        {"VSTMain", "even row", 16777215, gridCell(2, false)},
        {"VSTMain", "grid line", 14737632, gridCell(0, true)},
    };
    speedButtonRows(rows, "btnAdd");
    speedButtonRows(rows, "btnDelete");
    return rows;
}

void privateKeyButtonRows(std::vector<TColourRow>& rows, const char* name)
{
    rows.push_back({name, "Color", 13273922, stored(name, &TYRNSpeedButton::color)});
    rows.push_back({name, "HotTrackColor", 12149006, stored(name, &TYRNSpeedButton::hotTrackColor)});
    rows.push_back({name, "FontColor", 16777215, stored(name, &TYRNSpeedButton::fontColor)});
}

std::vector<TColourRow> privateKeyRows()
{
    std::vector<TColourRow> rows = {
        {"QmrtScrollPanel1", "Color", 16775668, face("QmrtScrollPanel1")},
        {"edtKJYWRBM", "Color", 16118512, face("edtKJYWRBM")},
        {"edtKJYWRBM", "FontColor", 11184810, typed("edtKJYWRBM")},
    };
    privateKeyButtonRows(rows, "btnOk");
    privateKeyButtonRows(rows, "btnCancel");
    return rows;
}

// The Shanghai frame in certificate mode with an account typed, so that the id holds text.
void typeAccount(QWidget* f)
{
    child<TYRNEdit>(f, "edtDZBSZHH")->setText(QStringLiteral("310101000000000-1"));
}

void selectShMode(QWidget* f, const char* radio)
{
    QTest::mouseClick(child<QAbstractButton>(f, radio), Qt::LeftButton);
}

std::vector<TFormCase> formCases()
{
    return {
        {"TFrmCompanyMgrView", dialog<TFrmCompanyMgrView>(), companyViewRows()},
        {"Tfrm_SelectBM",
         dialog<Tfrm_SelectBM>(),
         {
             {"lbl1", "FontColor", 34047, text("lbl1")},
             {"pnl1", "BorderColor", 10526880, frame("pnl1")},
             {"VSTMain", "grid line", 10526880, pickerCell("VSTMain", 1, TCellPart::Line),
              [](QWidget* f) { static_cast<Tfrm_SelectBM*>(f)->Model()->SetDepartments(allCompanies()); }},
             {"VSTMain", "\"进入\"", 14456670, pickerCell("VSTMain", 3, TCellPart::Text)},
         }},
        {"TfrmSelectQYXX",
         dialog<TfrmSelectQYXX>(),
         {
             {"pnlqmrtpnl4", "Color", 16315375, face("pnlqmrtpnl4")},
             {"pnlQYXX", "BorderColor", 13421772, frame("pnlQYXX")},
             {"vstQYXX", "grid line", 13948118, pickerCell("vstQYXX", 1, TCellPart::Line),
              [](QWidget* f) { static_cast<TfrmSelectQYXX*>(f)->FillCompanyList(allCompanies()); }},
             {"vstQYXX", "font colour", 5592405, pickerCell("vstQYXX", 1, TCellPart::Text)},
             {"vstQYXX", "header font colour", 3355443, pickerHeaderText("vstQYXX", 1)},
             {"vstQYXX", "header", 16777215, pickerHeaderFace("vstQYXX", 1)},
             {"btnSave", "FontColor", 16777215, stored("btnSave", &TPNGImageButtonEx::fontColor)},
         }},
        {"TFrmRegisteCompany",
         dialog<TFrmRegisteCompany>(),
         {
             {"lbl_NetConfig", "FontColor", 9474192, text("lbl_NetConfig")},
             {"lblTaxInfo", "FontColor", 623103, text("lblTaxInfo")},
             {"pnlNotRegBottom", "Color", 16315375, face("pnlNotRegBottom")},
             // A white body inside a one-pixel black frame.
             {"TFrmRegisteCompany", "frame", 0, shown(0, 270)},
             {"TFrmRegisteCompany", "body", 16777215, shown(5, 270)},
         }},
        {"TFrameBaseInfo_STD",
         frameInWizard<TFrameBaseInfo_STD>(),
         {
             {"lbl4", "FontColor", 623103, text("lbl4")},
             {"lblNSRSBH", "FontColor", 6710886, text("lblNSRSBH")},
             {"lblLineNSRSBH", "FontColor", 255, text("lblLineNSRSBH")},
             {"edtNSRSBH", "BorderColor", 13421772, stored("edtNSRSBH", &TYRNEdit::borderColor)},
             {"pnlNet", "Color (selected)", 15135487, face("pnlNet")},
             {"pnlMedia", "Color (not selected)", 15790320, face("pnlMedia")},
             {"pnlDetail", "Color", 15661055, face("pnlDetail")},
         }},
        {"TframeBaseInfo_SBMM",
         frameInWizard<TframeBaseInfo_SBMM>(),
         {
             {"lbl4", "FontColor", 623103, text("lbl4")},
             {"lblNSRSBH", "FontColor", 6710886, text("lblNSRSBH")},
             {"edtNSRSBH", "FontColor (prompt)", 13158601, prompt("edtNSRSBH")},
             {"edtSBMM", "FontColor (prompt)", 13158601, prompt("edtSBMM")},
             {"pnlDetail", "Color", 15661055, face("pnlDetail")},
         }},
        {"TframeBaseInfo_ZJ",
         frameInWizard<TframeBaseInfo_ZJ>(),
         {
             {"lbl4", "FontColor", 623103, text("lbl4")},
             {"lblName", "FontColor", 6710886, text("lblName")},
             {"edtName", "FontColor (prompt)", 13158601, prompt("edtName")},
             {"edtPassWord", "FontColor (prompt)", 13158601, prompt("edtPassWord")},
             {"pnlDetail", "Color", 15661055, face("pnlDetail")},
         }},
        {"TframeBaseInfo_SH",
         frameInWizard<TframeBaseInfo_SH>(),
         {
             {"lbl4", "FontColor", 4699134, text("lbl4")},
             {"lblHint", "FontColor", 255, text("lblHint")},
             {"lblKJYWRBM", "FontColor", 6710886, text("lblKJYWRBM")},
             {"pnlNet", "Color (selected)", 15135487, face("pnlNet")},
             {"pnlSBMM", "Color (not selected)", 15790320, face("pnlSBMM")},
             {"pnlMedia", "Color (not selected)", 15790320, face("pnlMedia")},
             {"pnlDetail", "Color", 15661055, face("pnlDetail")},
             {"edtKJYWRBM", "FontColor (certificate mode)", 8947848, typed("edtKJYWRBM"), typeAccount},
             {"edtKJYWRBM", "Color (certificate mode)", 15658734, face("edtKJYWRBM"), typeAccount},
             {"edtKJYWRBM", "Color (declaration-password mode)", 16777215, face("edtKJYWRBM"),
              [](QWidget* f) { selectShMode(f, "rbSBMM"); }},
             // Back in certificate mode with an id: enabled, read-only, still in the mode's colours.
             {"edtKJYWRBM", "FontColor (certificate mode, enabled)", 8947848, typed("edtKJYWRBM"),
              [](QWidget* f) {
                  child<TYRNEdit>(f, "edtKJYWRBM")->setText(QStringLiteral("310101000000000"));
                  selectShMode(f, "rbNet");
              }},
             {"edtKJYWRBM", "Color (certificate mode, enabled)", 15658734, face("edtKJYWRBM")},
             {"pnlSBMM", "Color (selected)", 15135487, face("pnlSBMM"), [](QWidget* f) { selectShMode(f, "rbSBMM"); }},
         }},
        {"TframeTaxInfo",
         frameInWizard<TframeTaxInfo>(),
         {
             {"lblRegInfo", "FontColor", 623103, text("lblRegInfo")},
             {"pnlBSJCXX", "Color", 16777215, face("pnlBSJCXX")},
             {"lbl10", "FontColor", 6710886, text("lbl10")},
         }},
        {"TframeTaxorCollect",
         frameInWizard<TframeTaxorCollect>(),
         {
             {"lbl9", "FontColor", 623103, text("lbl9")},
             {"lblXM", "FontColor", 6710886, text("lblXM")},
             {"edt_XM", "BorderColor", 13421772, stored("edt_XM", &TYRNEdit::borderColor)},
         }},
        {"TframePWDSet",
         frameInWizard<TframePWDSet>(),
         {
             {"lbl24", "FontColor", 623103, text("lbl24")},
             {"lbl29", "FontColor", 9474192, text("lbl29")},
             {"edt_PassWord", "Color (password off)", 15790320, face("edt_PassWord")},
             {"edt_PassWord", "FontColor (hint)", 13421772, prompt("edt_PassWord"),
              [](QWidget* f) { QTest::mouseClick(child<QAbstractButton>(f, "chkQDDLMM"), Qt::LeftButton); }},
             {"edt_QRPassWord", "FontColor (hint)", 13421772, prompt("edt_QRPassWord")},
             {"edt_QRPassWord", "Color (password on)", 16777215, face("edt_QRPassWord")},
         }},
        {"TframeDBBackup",
         frameInWizard<TframeDBBackup>(),
         {
             {"lbl24", "FontColor", 623103, text("lbl24")},
             {"Label1", "FontColor", 9474192, text("Label1")},
             {"edt_Path", "FontColor", 13421772, typed("edt_Path")},
             {"btnLeft", "FontColor", 16777215, stored("btnLeft", &TYRNSpeedButton::fontColor)},
         }},
        {"Tfrm_NewCompany_STD",
         dialog<Tfrm_NewCompany_STD>(),
         {
             {"pnlNet", "Color (selected)", 15135487, face("pnlNet")},
             {"pnlMedia", "Color (not selected)", 15790320, face("pnlMedia")},
             {"pnlDetail", "Color", 15661055, face("pnlDetail")},
             {"lblNSRSBH", "FontColor", 6710886, text("lblNSRSBH")},
         }},
        {"Tfrm_NewCompany_ZJ",
         dialog<Tfrm_NewCompany_ZJ>(),
         {
             {"edtName", "FontColor (prompt)", 13158601, prompt("edtName")},
             {"edtPassWord", "FontColor (prompt)", 13158601, prompt("edtPassWord")},
             // Typed text of an enabled box is drawn in the idle state colour, not the font's.
             {"edtName", "typed text, idle", 10066329, typed("edtName")},
         }},
        {"Tfrm_NewCompany_SBMM",
         dialog<Tfrm_NewCompany_SBMM>(),
         {
             {"edtNSRSBH", "FontColor (prompt)", 13158601, prompt("edtNSRSBH")},
             {"edtSBMM", "FontColor (prompt)", 13158601, prompt("edtSBMM")},
             {"pnlDetail", "Color", 15661055, face("pnlDetail")},
         }},
        {"Tfrm_NoDriver",
         dialog<Tfrm_NoDriver>(),
         {
             {"Label6", "FontColor", 15233651, text("Label6")},
             {"btnSaveSBMS", "FontColor", 16777215, stored("btnSaveSBMS", &TPNGImageButtonEx::fontColor)},
         }},
        {"Tfrm_CANumberErr",
         dialog<Tfrm_CANumberErr>(),
         {
             {"Label6", "FontColor", 15233651, text("Label6")},
             {"Label14", "FontColor", 15233651, text("Label14")},
             {"pnl_bottom", "Color", 16249840, face("pnl_bottom")},
         }},
        {"Tfrm_PrivateKeyInput", dialog<Tfrm_PrivateKeyInput>(), privateKeyRows()},
        {"TfrmKprxWelcome",
         [](wizardtest::TStepWindow&) -> QWidget* { return new TfrmKprxWelcome; },
         {
             {"lblPosition", "FontColor", 16711680, text("lblPosition")},
         }},
    };
}

class FormColours : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(FormColours, EachColourOfTheLayoutIsTheOneShown)
{
    wizardtest::WizardHost h;
    QString message;
    for (const char* id : {"91110000MA0000001X", "91110000MA0000002Y", "91110000MA0000003Z"})
        ASSERT_TRUE(h.companies().Register(QString::fromLatin1(id), QStringLiteral("北京甲科技有限公司"), QString(), 1,
                                           message))
            << message.toStdString();
    const TFormCase form = formCases().at(GetParam());
    wizardtest::TStepWindow window;
    QWidget* root = form.make(window);
    ASSERT_NE(root, nullptr);
    // A frame belongs to the window that holds it; a dialog is the test's.
    const std::unique_ptr<QWidget> owned(root->parentWidget() == &window ? nullptr : root);
    for (const TColourRow& row : form.rows) {
        if (row.before)
            row.before(root);
        QCoreApplication::processEvents();
        EXPECT_EQ(row.probe(root).name().toStdString(), partColour(row.part).name().toStdString())
            << form.name << " " << row.widget << " " << row.property << " " << row.part;
    }
    testsupport::saveScreenshot(testsupport::renderWidget(owned ? root : &window),
                                QStringLiteral("FormColours_%1").arg(QLatin1String(form.name)));
}

INSTANTIATE_TEST_SUITE_P(Forms, FormColours, ::testing::Range(0, static_cast<int>(formCases().size())),
                         [](const auto& info) { return std::string(formCases().at(info.param).name); });
