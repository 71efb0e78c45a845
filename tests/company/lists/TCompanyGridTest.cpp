// The company grid shared by the company view and the multi-company manager: its model and
// sort-and-filter step under Qt's model checker, the search, the cell texts, the sorting by header
// clicks, the check boxes and the enter image's hit area.
#include "company/lists/TCompanyGrid.h"
#include "company/lists/TCompanyGridHeader.h"
#include "company/lists/TCompanyGridModel.h"
#include "company/lists/TCompanyGridProxy.h"

#include "host/tessalib/TBalloonTipForm.h"
#include "shell/intf/TessalibIntf.h"
#include "tests/company/lists/ListsTestHost.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Col = TCompanyGridModel::TColumn;

std::shared_ptr<IKjywrInfos> allCompanies()
{
    return THostServices::instance().KPRXCompanyManager()->GetKjywrInfos();
}

// The grid's rows: one column's texts, top to bottom.
QStringList columnTexts(const TCompanyGrid& grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.ShownCount(); ++row)
        texts << grid.Proxy()->index(row, column).data().toString();
    return texts;
}

// A grid of its own size, shown, so that its header and cells have their places.
struct TShownGrid
{
    explicit TShownGrid(TCompanyGrid::TLook look)
    {
        grid.SetLook(look);
        grid.resize(900, 400);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    void clickHeader(int column)
    {
        const int x = grid.Header()->sectionViewportPosition(column) + grid.Header()->sectionSize(column) / 2;
        QTest::mouseClick(grid.Header()->viewport(), Qt::LeftButton, {}, QPoint(x, TCompanyGridHeader::Height / 2));
    }

    TCompanyGrid grid;
};

// Whatever Qt's model checker finds goes to the test as a failure.
class TModelCheckLog
{
public:
    TModelCheckLog() { previous = qInstallMessageHandler(&TModelCheckLog::handle); }
    ~TModelCheckLog() { qInstallMessageHandler(previous); }
    static QStringList& found()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.modeltest"))
            found() << message;
    }
    QtMessageHandler previous = nullptr;
};

} // namespace

TEST(TCompanyGridModel, PassesTheModelCheckerThroughLoadsSearchesAndSorts)
{
    TListsHost h;
    h.store(QStringLiteral("91110000MA0000001X"), QStringLiteral("北京甲有限公司"));
    h.store(QStringLiteral("91110000MA0000002Y"), QStringLiteral("北京乙有限公司"));
    h.store(QStringLiteral("91310000MA0000003Z"), QStringLiteral("上海甲有限公司"));
    TModelCheckLog log;
    TModelCheckLog::found().clear();
    TCompanyGrid grid;
    QAbstractItemModelTester modelCheck(grid.CompanyModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester proxyCheck(grid.Proxy(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy resets(grid.CompanyModel(), &QAbstractItemModel::modelReset);
    grid.LoadCompanies(allCompanies());
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(grid.ShownCount(), 3);
    grid.Search(QString(), QStringLiteral("甲"));
    EXPECT_EQ(grid.ShownCount(), 2);
    grid.Proxy()->sort(Col::colName, Qt::DescendingOrder);
    grid.Search(QStringLiteral("不存在"), QString());
    EXPECT_EQ(grid.ShownCount(), 0);
    grid.LoadCompanies(nullptr);
    grid.LoadCompanies(allCompanies());
    EXPECT_EQ(grid.CompanyModel()->columnCount(), TCompanyGridModel::ColumnCount);
    EXPECT_TRUE(TModelCheckLog::found().isEmpty()) << TModelCheckLog::found().join(QLatin1Char('\n')).toStdString();
}

TEST(TCompanyGridModel, OnlyTheRemarkCanBeEdited)
{
    TListsHost h;
    h.store(QStringLiteral("91110000MA0000001X"), QStringLiteral("北京甲有限公司"));
    TCompanyGridModel model;
    model.SetCompanies(allCompanies());
    for (int column = 0; column < TCompanyGridModel::ColumnCount; ++column) {
        const QModelIndex cell = model.index(0, column);
        EXPECT_EQ(bool(model.flags(cell) & Qt::ItemIsEditable), column == Col::colRemark) << column;
        if (column != Col::colRemark) {
            EXPECT_FALSE(model.setData(cell, QStringLiteral("改了"))) << column;
        }
    }
    EXPECT_EQ(h.stored(model.Company(0)->GetId())->GetName(), QStringLiteral("北京甲有限公司"));
}

namespace {

struct FilterCase
{
    const char* name;
    QString nsrsbh;
    QString company;
    QStringList shown; // names, top to bottom
    QStringList numbers; // the multi-company manager's "序号"
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

const FilterCase filterCases[] = {
    {"BothEmptyListsEveryCompany",
     QString(),
     QString(),
     {QStringLiteral("北京甲科技有限公司"), QStringLiteral("北京乙商贸有限公司"), QStringLiteral("上海甲科技有限公司"),
      QStringLiteral("abc公司")},
     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
    {"IdSubstring",
     QStringLiteral("0000002"),
     QString(),
     {QStringLiteral("北京乙商贸有限公司")},
     {QStringLiteral("1")}},
    {"NameSubstringNumbersFromOne",
     QString(),
     QStringLiteral("甲科技"),
     {QStringLiteral("北京甲科技有限公司"), QStringLiteral("上海甲科技有限公司")},
     {QStringLiteral("1"), QStringLiteral("2")}},
    {"BothMustMatch",
     QStringLiteral("9111"),
     QStringLiteral("甲"),
     {QStringLiteral("北京甲科技有限公司")},
     {QStringLiteral("1")}},
    {"OuterBlanksIgnored",
     QStringLiteral("  MA0000003Z\t"),
     QStringLiteral(" 上海 "),
     {QStringLiteral("上海甲科技有限公司")},
     {QStringLiteral("1")}},
    {"LetterCaseCounts", QStringLiteral("ABC"), QString(), {}, {}},
    {"InnerBlankIsPartOfTheText", QStringLiteral("9111 0000"), QString(), {}, {}},
    {"NothingMatches", QString(), QStringLiteral("广州"), {}, {}},
};

class TCompanyGridFilter : public ::testing::TestWithParam<FilterCase>
{
};

} // namespace

TEST_P(TCompanyGridFilter, ShowsTheMatchingCompaniesNumberedAfresh)
{
    const FilterCase& c = GetParam();
    TListsHost h;
    h.store(QStringLiteral("91110000MA0000001X"), QStringLiteral("北京甲科技有限公司"));
    h.store(QStringLiteral("91110000MA0000002Y"), QStringLiteral("北京乙商贸有限公司"));
    h.store(QStringLiteral("91310000MA0000003Z"), QStringLiteral("上海甲科技有限公司"));
    h.store(QStringLiteral("abc123"), QStringLiteral("abc公司"));
    TCompanyGrid grid;
    grid.SetLook(TCompanyGrid::CompanyMgrLook);
    grid.LoadCompanies(allCompanies());
    // An earlier search first: the numbers start again at 1 for this one.
    grid.Search(QString(), QStringLiteral("上海"));
    ASSERT_EQ(columnTexts(grid, Col::colIndex), QStringList{QStringLiteral("1")});
    grid.Search(c.nsrsbh, c.company);
    EXPECT_EQ(columnTexts(grid, Col::colName), c.shown);
    EXPECT_EQ(columnTexts(grid, Col::colIndex), c.numbers);
    // The first row is the focused and selected one.
    if (!c.shown.isEmpty()) {
        EXPECT_EQ(grid.currentIndex().row(), 0);
        EXPECT_TRUE(grid.IsChecked(0));
    }
}

INSTANTIATE_TEST_SUITE_P(Search, TCompanyGridFilter, ::testing::ValuesIn(filterCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct CellCase
{
    const char* name;
    qint32 branchStatus;
    bool branchEnabled;
    qint32 declareState; // -1: no declaration this period
    QString branch;
    QString branchDeclare;
    QString declared; // empty: the host's text of the state
};

void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.name;
}

const CellCase cellCases[] = {
    {"FiledAndEnabled", 1, true, -1, QStringLiteral("[101]销售部"), QStringLiteral("已启用"), QStringLiteral("未申报")},
    {"FiledNotEnabled", 1, false, 5, QString(), QStringLiteral("未启用"), QString()},
    {"NotFiledThoughEnabled", 0, true, 0, QString(), QStringLiteral("未备案"), QString()},
    {"OtherStatus", 2, false, 9, QString(), QStringLiteral("未备案"), QString()},
};

class TCompanyGridCells : public ::testing::TestWithParam<CellCase>
{
};

} // namespace

TEST_P(TCompanyGridCells, DepartmentAndDeclarationColumns)
{
    const CellCase& c = GetParam();
    TListsHost h;
    auto company =
        h.store({QStringLiteral("91110000MA0000001X"), QStringLiteral("北京甲科技有限公司"), QStringLiteral("备注一"),
                 c.branchStatus, c.branchEnabled, QStringLiteral("101"), QStringLiteral("销售部")});
    if (c.declareState >= 0)
        h.declare(company, c.declareState);
    auto service = GetDeclareInfoService();
    auto declarations = service->NewDeclareInfos();
    ASSERT_EQ(service->LoadDeclareInfos(declarations, service->GetCurrentPeriod(), -1), 0);
    TCompanyGridModel model;
    model.SetCompanies(allCompanies());
    model.SetDeclarations(declarations);
    const QString declared = c.declared.isEmpty() ? TDeclareInfo::stateText(c.declareState) : c.declared;
    const QStringList expected{QString(),
                               QString(),
                               QStringLiteral("91110000MA0000001X"),
                               QStringLiteral("北京甲科技有限公司"),
                               c.branch,
                               c.branchDeclare,
                               declared,
                               QStringLiteral("备注一"),
                               QString()};
    QStringList texts;
    for (int column = 0; column < TCompanyGridModel::ColumnCount; ++column)
        texts << model.index(0, column).data().toString();
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(model.AnyBranchEnabled(), c.branchEnabled);
}

INSTANTIATE_TEST_SUITE_P(Texts, TCompanyGridCells, ::testing::ValuesIn(cellCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SortCase
{
    const char* name;
    TCompanyGrid::TLook look;
    QList<int> clicks; // header columns, in order
    int column; // the column read back
    QStringList order;
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

// Stored in this order: ids and names out of order, two names equal but for letter case; this
// period's declaration states (-1 none), two of them equal, in an order their texts do not share.
const QStringList sortIds{QStringLiteral("9111000000000002"), QStringLiteral("9111000000000004"),
                          QStringLiteral("9111000000000001"), QStringLiteral("9111000000000003")};
const QStringList sortNames{QStringLiteral("Bcd公司"), QStringLiteral("abc公司"), QStringLiteral("ABC公司"),
                            QStringLiteral("bcd公司")};
const QList<qint32> sortStates{TDeclareInfo::StateReady, -1, TDeclareInfo::StateFilling, TDeclareInfo::StateReady};

const SortCase sortCases[] = {
    {"TaxpayerIdFirstClickIsDescending",
     TCompanyGrid::CompanyViewLook,
     {Col::colNsrsbh},
     Col::colNsrsbh,
     {sortIds[1], sortIds[3], sortIds[0], sortIds[2]}},
    {"TaxpayerIdSecondClickIsAscending",
     TCompanyGrid::CompanyViewLook,
     {Col::colNsrsbh, Col::colNsrsbh},
     Col::colNsrsbh,
     {sortIds[2], sortIds[0], sortIds[3], sortIds[1]}},
    {"NameAscendingTakesABCAsAbc",
     TCompanyGrid::CompanyViewLook,
     {Col::colName},
     Col::colName,
     {sortNames[1], sortNames[2], sortNames[0], sortNames[3]}},
    {"NameDescendingKeepsEqualNamesInOrder",
     TCompanyGrid::CompanyViewLook,
     {Col::colName, Col::colName},
     Col::colName,
     {sortNames[0], sortNames[3], sortNames[1], sortNames[2]}},
    {"ViewNumbersFollowTheRows",
     TCompanyGrid::CompanyViewLook,
     {Col::colName},
     Col::colIndex,
     {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
    {"ManagerNumbersStayWithTheirCompany",
     TCompanyGrid::CompanyMgrLook,
     {Col::colName},
     Col::colIndex,
     {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4")}},
    // Equal names keep the order of the sort before.
    {"AnotherColumnStartsAscending",
     TCompanyGrid::CompanyViewLook,
     {Col::colNsrsbh, Col::colName},
     Col::colName,
     {sortNames[1], sortNames[2], sortNames[3], sortNames[0]}},
    // By the host's sort texts of the states, none first; equal states keep the order they had.
    {"DeclarationStateAscending",
     TCompanyGrid::CompanyViewLook,
     {Col::colDeclareState},
     Col::colName,
     {sortNames[1], sortNames[2], sortNames[0], sortNames[3]}},
    {"DeclarationStateDescending",
     TCompanyGrid::CompanyViewLook,
     {Col::colDeclareState, Col::colDeclareState},
     Col::colName,
     {sortNames[0], sortNames[3], sortNames[2], sortNames[1]}},
    {"DeclarationStateTiesKeepTheSortBefore",
     TCompanyGrid::CompanyViewLook,
     {Col::colNsrsbh, Col::colDeclareState},
     Col::colName,
     {sortNames[1], sortNames[2], sortNames[3], sortNames[0]}},
};

class TCompanyGridSort : public ::testing::TestWithParam<SortCase>
{
};

} // namespace

TEST_P(TCompanyGridSort, HeaderClicksSortTheRows)
{
    const SortCase& c = GetParam();
    TListsHost h;
    for (int i = 0; i < sortIds.size(); ++i) {
        const auto company = h.store(sortIds[i], sortNames[i]);
        if (sortStates[i] >= 0)
            h.declare(company, sortStates[i]);
    }
    auto service = GetDeclareInfoService();
    auto declarations = service->NewDeclareInfos();
    ASSERT_EQ(service->LoadDeclareInfos(declarations, service->GetCurrentPeriod(), -1), 0);
    TShownGrid shown(c.look);
    shown.grid.LoadCompanies(allCompanies());
    shown.grid.SetDeclarations(declarations);
    for (int column : c.clicks)
        shown.clickHeader(column);
    EXPECT_EQ(columnTexts(shown.grid, c.column), c.order);
    EXPECT_EQ(shown.grid.Header()->SortGlyphColumn(), c.clicks.last());
}

INSTANTIATE_TEST_SUITE_P(Clicks, TCompanyGridSort, ::testing::ValuesIn(sortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TCompanyGridSort, NumberColumnSortsTenAfterNine)
{
    TListsHost h;
    for (int i = 1; i <= 10; ++i)
        h.store(QStringLiteral("91110000000000%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("企业%1").arg(i));
    TShownGrid shown(TCompanyGrid::CompanyMgrLook);
    shown.grid.LoadCompanies(allCompanies());
    shown.clickHeader(Col::colName);
    shown.clickHeader(Col::colName);
    shown.clickHeader(Col::colIndex);
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QString::number(i);
    EXPECT_EQ(columnTexts(shown.grid, Col::colIndex), expected);
    // A search lists the rows in the list's order again; the next click on the column turns round.
    shown.grid.Search(QString(), QString());
    EXPECT_EQ(columnTexts(shown.grid, Col::colIndex), expected);
    shown.clickHeader(Col::colIndex);
    EXPECT_EQ(columnTexts(shown.grid, Col::colIndex).first(), QStringLiteral("10"));
}

TEST(TCompanyGridChecks, CheckBoxesMirrorTheSelection)
{
    TListsHost h;
    for (int i = 1; i <= 3; ++i)
        h.store(QStringLiteral("9111000000000000%1").arg(i), QStringLiteral("企业%1").arg(i));
    TShownGrid shown(TCompanyGrid::CompanyViewLook);
    TCompanyGrid& grid = shown.grid;
    QSignalSpy allChecked(&grid, &TCompanyGrid::AllCheckedChanged);
    grid.LoadCompanies(allCompanies());
    ASSERT_TRUE(grid.IsChecked(0)) << "the first row starts selected";
    // A check box adds its row and leaves the others.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CheckBoxRect(2).center());
    EXPECT_TRUE(grid.IsChecked(0));
    EXPECT_FALSE(grid.IsChecked(1));
    EXPECT_TRUE(grid.IsChecked(2));
    ASSERT_FALSE(allChecked.isEmpty());
    EXPECT_FALSE(allChecked.last().at(0).toBool());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CheckBoxRect(1).center());
    EXPECT_TRUE(allChecked.last().at(0).toBool());
    // A click on a row's text selects that row alone, and its mark with it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, Col::colName).center());
    EXPECT_FALSE(grid.IsChecked(0));
    EXPECT_TRUE(grid.IsChecked(1));
    EXPECT_FALSE(allChecked.last().at(0).toBool());
    // Unticking the last mark leaves nothing checked.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CheckBoxRect(1).center());
    EXPECT_TRUE(grid.CheckedCompanies().empty());
    grid.SetAllChecked(true);
    ASSERT_EQ(grid.CheckedCompanies().size(), 3u);
    EXPECT_EQ(grid.CheckedCompanies().front()->GetName(), QStringLiteral("企业1"));
}

TEST(TCompanyGridEnter, TheImageIsHitWhereItIsDrawnNowAfterTheColumnWidens)
{
    TListsHost h;
    h.store(QStringLiteral("91110000000000001"), QStringLiteral("企业1"));
    TShownGrid shown(TCompanyGrid::CompanyMgrLook);
    TCompanyGrid& grid = shown.grid;
    QPixmap image(57, 20);
    image.fill(Qt::blue);
    grid.SetEnterImage(image);
    grid.LoadCompanies(allCompanies());
    QSignalSpy entered(&grid, &TCompanyGrid::EnterImageClicked);
    const QRect before = grid.EnterImageRect(0);
    ASSERT_EQ(before.size(), QSize(57, 20));
    const QRect cell = grid.CellRect(0, Col::colEnter);
    EXPECT_EQ(before.left(), cell.left() + (cell.width() - 57) / 2);
    grid.grab();
    grid.Header()->resizeSection(Col::colEnter, 300);
    const QRect after = grid.EnterImageRect(0);
    ASSERT_GT(after.left(), before.right()) << "the image moved clear of where it was";
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, before.center());
    EXPECT_EQ(entered.count(), 0) << "where the image was is empty cell now";
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, after.center());
    EXPECT_EQ(entered.count(), 1);
}

// A stored text of any length or shape shows in its cell as one line cut to the cell's width: as
// its first thousand characters, or its blanks, would show.
struct TCellTextRow
{
    const char* label;
    QString stored;
    QString shownAs;
};

void PrintTo(const TCellTextRow& row, std::ostream* os)
{
    *os << row.label;
}

class TCompanyGridLongText : public ::testing::TestWithParam<TCellTextRow>
{
};

TEST_P(TCompanyGridLongText, ShowsOneLineCutToTheCell)
{
    const TCellTextRow& row = GetParam();
    TListsHost h;
    h.store(QStringLiteral("91110000000000001"), row.stored, row.stored);
    h.store(QStringLiteral("91110000000000002"), row.shownAs, row.shownAs);
    TShownGrid shown(TCompanyGrid::CompanyViewLook);
    TCompanyGrid& grid = shown.grid;
    grid.LoadCompanies(allCompanies());
    ASSERT_EQ(grid.ShownCount(), 2);
    ASSERT_EQ(grid.CompanyAt(0)->GetName().size(), row.stored.size()) << "the record keeps every character";
    const QImage image = grid.viewport()->grab().toImage();
    for (const int column : {int(Col::colName), int(Col::colRemark)}) {
        const QRect first = grid.CellRect(0, column);
        const QRect second = grid.CellRect(1, column);
        ASSERT_EQ(first.size(), second.size());
        // The rows differ in their ground colour: compare the text's pixels only.
        QImage a = image.copy(first).convertToFormat(QImage::Format_RGB32);
        QImage b = image.copy(second).convertToFormat(QImage::Format_RGB32);
        const QRgb groundA = a.pixel(0, 0);
        const QRgb groundB = b.pixel(0, 0);
        int differing = 0;
        int inked = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const bool inkA = a.pixel(x, y) != groundA;
                const bool inkB = b.pixel(x, y) != groundB;
                differing += inkA != inkB;
                inked += inkA;
            }
        }
        EXPECT_GT(inked, 0) << "column " << column;
        EXPECT_EQ(differing, 0) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, TCompanyGridLongText,
                         ::testing::Values(TCellTextRow{"FiveMillionCharacters", QString(5'000'000, QChar(0x540D)),
                                                        QString(1000, QChar(0x540D))},
                                           TCellTextRow{"LineBreaksAndTabs", QStringLiteral("甲\n乙\r丙\t丁"),
                                                        QStringLiteral("甲 乙 丙 丁")}),
                         [](const ::testing::TestParamInfo<TCellTextRow>& info) {
                             return std::string(info.param.label);
                         });

TEST(TCompanyGridBalloon, ARemarkShowsOncePerVisitOfItsCell)
{
    TListsHost h;
    h.store(QStringLiteral("91110000000000001"), QStringLiteral("企业1"), QStringLiteral("老客户，按月申报"));
    TShownGrid shown(TCompanyGrid::CompanyViewLook);
    TCompanyGrid& grid = shown.grid;
    QPixmap image(57, 20);
    image.fill(Qt::blue);
    grid.SetEnterImage(image);
    grid.LoadCompanies(allCompanies());
    const QRect remark = grid.CellRect(0, Col::colRemark);
    QTest::mouseMove(grid.viewport(), remark.center());
    QPointer<TBalloonTipForm> first = tessalib::CurrentBalloon();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), QStringLiteral("老客户，按月申报"));
    EXPECT_EQ(first->options().timeoutMs, 50000);
    // Within the same cell nothing is shown again.
    QTest::mouseMove(grid.viewport(), remark.center() + QPoint(5, 0));
    EXPECT_EQ(tessalib::CurrentBalloon(), first.data());
    // Over another column it closes and is forgotten: coming back shows it again.
    QTest::mouseMove(grid.viewport(), grid.CellRect(0, Col::colName).center());
    EXPECT_EQ(tessalib::CurrentBalloon(), nullptr);
    QTest::mouseMove(grid.viewport(), remark.center());
    ASSERT_NE(tessalib::CurrentBalloon(), nullptr);
    EXPECT_NE(tessalib::CurrentBalloon(), first.data());
    // Over the enter column it closes, and the same remark cell does not bring it back.
    const QRect enter = grid.CellRect(0, Col::colEnter);
    QTest::mouseMove(grid.viewport(), QPoint(enter.left() + 2, enter.top() + 2));
    EXPECT_EQ(tessalib::CurrentBalloon(), nullptr);
    QTest::mouseMove(grid.viewport(), remark.center());
    EXPECT_EQ(tessalib::CurrentBalloon(), nullptr);
    // Over the header it closes and is forgotten as well.
    QTest::mouseMove(grid.Header()->viewport(), QPoint(remark.center().x(), 10));
    QTest::mouseMove(grid.viewport(), remark.center());
    EXPECT_NE(tessalib::CurrentBalloon(), nullptr);
}

// A stored remark longer than the remark edit takes, as a damaged store holds it, shows in the
// balloon by its first three hundred characters and the cut's mark; one of three hundred whole.
TEST(TCompanyGridBalloon, ALongStoredRemarkShowsItsStart)
{
    struct TRow
    {
        qsizetype length;
        QString shown;
    };
    const QString start(300, u'备');
    const TRow rows[] = {
        {300, start},
        {301, start + QStringLiteral("……")},
        {5'000'000, start + QStringLiteral("……")},
    };
    for (const TRow& row : rows) {
        TListsHost h;
        h.store(QStringLiteral("91110000000000001"), QStringLiteral("企业1"), QString(row.length, u'备'));
        TShownGrid shown(TCompanyGrid::CompanyViewLook);
        TCompanyGrid& grid = shown.grid;
        grid.LoadCompanies(allCompanies());
        QTest::mouseMove(grid.viewport(), grid.CellRect(0, Col::colName).center());
        QTest::mouseMove(grid.viewport(), grid.CellRect(0, Col::colRemark).center());
        QPointer<TBalloonTipForm> balloon = tessalib::CurrentBalloon();
        ASSERT_TRUE(balloon) << row.length;
        EXPECT_EQ(balloon->text().size(), row.shown.size()) << row.length;
        EXPECT_TRUE(balloon->text() == row.shown) << row.length;
        EXPECT_EQ(grid.CompanyAt(0)->GetRemark().size(), row.length) << "the record keeps every character";
        grid.Balloon().CloseBalloon();
    }
}

// The header cells as each look paints them, read off the rendered header: the multi-company
// manager's raised inner edge on the right and bottom is one shadow line, the company view's flat
// cell one pale line on each of those sides.
TEST(TCompanyGridHeader, EachLookPaintsItsFillAndOneEdgeLine)
{
    struct TRow
    {
        TCompanyGridHeader::TLook look;
        QColor fill;
        QColor line;
    } rows[] = {
        {TCompanyGridHeader::RaisedLook, QColor(242, 242, 242), QColor(160, 160, 160)}, // 15921906, clBtnShadow
        {TCompanyGridHeader::FlatLook, QColor(244, 246, 249), QColor(236, 237, 241)}, // 16381684, 15855084
    };
    for (const TRow& row : rows) {
        TListsHost h;
        h.store(QStringLiteral("91110000MA0000001X"), QStringLiteral("北京甲科技有限公司"));
        TCompanyGrid grid;
        grid.resize(900, 200);
        grid.SetLook(row.look == TCompanyGridHeader::RaisedLook ? TCompanyGrid::CompanyMgrLook
                                                                : TCompanyGrid::CompanyViewLook);
        grid.LoadCompanies(allCompanies());
        TCompanyGridHeader* header = grid.Header();
        ASSERT_EQ(header->Look(), row.look);
        QImage image(header->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        header->viewport()->render(&image);
        const int left = header->sectionViewportPosition(Col::colName);
        const int right = left + header->sectionSize(Col::colName) - 1;
        const int bottom = TCompanyGridHeader::Height - 1;
        const char* look = row.look == TCompanyGridHeader::RaisedLook ? "raised" : "flat";
        EXPECT_EQ(image.pixelColor(left + 3, 3), row.fill) << look;
        EXPECT_EQ(image.pixelColor(right, 10), row.line) << look << ": the right edge";
        EXPECT_EQ(image.pixelColor(right - 1, 10), row.fill) << look << ": one line only on the right";
        EXPECT_EQ(image.pixelColor(left + 3, bottom), row.line) << look << ": the bottom edge";
        EXPECT_EQ(image.pixelColor(left + 3, bottom - 1), row.fill) << look << ": one line only at the bottom";
        EXPECT_EQ(image.pixelColor(left + 3, 0), row.fill) << look << ": no line at the top";
        EXPECT_EQ(image.pixelColor(left, 10), row.fill) << look << ": no line on the left";
    }
}
