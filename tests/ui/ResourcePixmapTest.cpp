#include "ui/draw/ResourcePixmap.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/dialogs/Tfrm_CustomDlgNew.h"

#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage solidImage(const QColor& color)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(ResourcePixmap, AResourceIsReadOnceAndShared)
{
    Tfrm_CustomDlgNew dlg; // registers the dialog images
    const QPixmap first = qmrt::ResourcePixmap(":/dialog/close_normal.png");
    QPixmapCache::clear(); // Qt's own cache would read it again
    const QPixmap second = qmrt::ResourcePixmap(":/dialog/close_normal.png");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first.toImage(), QPixmap(QStringLiteral(":/dialog/close_normal.png")).toImage());
    EXPECT_TRUE(qmrt::ResourcePixmap(":/dialog/no_such_picture.png").isNull());
}

TEST(ResourcePixmap, AFileIsReadAgainEachTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    const QByteArray name = path.toUtf8();
    ASSERT_TRUE(solidImage(Qt::red).save(path));
    EXPECT_EQ(qmrt::ResourcePixmap(name.constData()).toImage().pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(qmrt::ResourcePixmap(name.constData()).isNull()) << "a file that went away is not kept";
}

TEST(ResourcePixmap, DialogsShareTheLayoutPictures)
{
    Tfrm_CustomDlgNew first;
    QPixmapCache::clear();
    Tfrm_CustomDlgNew second;
    ASSERT_FALSE(first.pnl_Titile()->backgroundPicture().isNull());
    EXPECT_EQ(first.pnl_Titile()->backgroundPicture().cacheKey(), second.pnl_Titile()->backgroundPicture().cacheKey());
    EXPECT_EQ(first.btn_SysTitile()->pngImg().cacheKey(), second.btn_SysTitile()->pngImg().cacheKey());
    EXPECT_EQ(first.sbtn_Close()->pngOver().cacheKey(), second.sbtn_Close()->pngOver().cacheKey());
}
