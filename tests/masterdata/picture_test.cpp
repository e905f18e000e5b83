// Pictures of goods: the JPEG codec and picture files, the picture
// operations on small fixtures with known pixel values, the picture view,
// the program's temporary folder, and the camera and picture editing dialogs
// on a machine without a camera.
#include "core/sharedglobals.h"
#include "masterdata/picturefiles.h"
#include "masterdata/tpbj.h"
#include "masterdata/xpp.h"
#include "platform/apppaths.h"
#include "platform/image/jpeg.h"
#include "platform/image/pictureops.h"
#include "platform/image/pictureview.h"
#include "support/apptest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <cstring>
#include <link.h>
#include <vector>

namespace {

// A picture from rows of RGB triples.
QImage picture(int w, int h, const std::vector<QRgb>& pixels)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, pixels[size_t(y * w + x)]);
    return img;
}

QImage flat(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Equal within `tol` in every channel (JPEG is lossy).
::testing::AssertionResult near(QRgb got, QRgb want, int tol)
{
    if (std::abs(qRed(got) - qRed(want)) <= tol && std::abs(qGreen(got) - qGreen(want)) <= tol
        && std::abs(qBlue(got) - qBlue(want)) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << qRed(got) << "," << qGreen(got) << "," << qBlue(got) << ") want ("
                                         << qRed(want) << "," << qGreen(want) << "," << qBlue(want) << ")";
}

std::vector<QRgb> pixelsOf(const QImage& img)
{
    std::vector<QRgb> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.push_back(img.pixel(x, y) | 0xff000000u);
    return out;
}

QRgb grey(int v) { return qRgb(v, v, v); }

// The 4x3 fixture: every pixel a different colour.
QImage fixture()
{
    return picture(4, 3, {qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90), qRgb(100, 110, 120),
                          qRgb(130, 140, 150), qRgb(160, 170, 180), qRgb(190, 200, 210), qRgb(220, 230, 240),
                          qRgb(250, 0, 5), qRgb(0, 250, 5), qRgb(5, 0, 250), qRgb(255, 255, 255)});
}

} // namespace

// ---------------------------------------------------------------- JPEG

TEST(Jpeg, RoundTripKeepsSizeAndColours)
{
    // Odd sizes cross the 8x8 and 16x16 blocks of the codec.
    const QSize sizes[] = {{1, 1}, {3, 5}, {17, 9}, {64, 48}};
    const QRgb colours[] = {qRgb(200, 30, 40), qRgb(20, 160, 220), grey(128)};
    for (QSize s : sizes)
        for (QRgb c : colours) {
            const QImage back = Jpeg::decode(Jpeg::encode(flat(s.width(), s.height(), c), 95));
            ASSERT_EQ(back.size(), s);
            EXPECT_TRUE(near(back.pixel(0, 0), c, 3)) << s.width() << "x" << s.height();
            EXPECT_TRUE(near(back.pixel(s.width() - 1, s.height() - 1), c, 3));
            EXPECT_EQ(qAlpha(back.pixel(0, 0)), 255);
        }
}

TEST(Jpeg, QualityTradesSizeForFidelity)
{
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 91) % 256, (x * y) % 256));
    EXPECT_LT(Jpeg::encode(noisy, 20).size(), Jpeg::encode(noisy, 95).size());
}

TEST(Jpeg, TransparentPartsBecomeWhite)
{
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(qRgba(0, 0, 0, 0));
    const QImage back = Jpeg::decode(Jpeg::encode(img));
    EXPECT_TRUE(near(back.pixel(4, 4), grey(255), 2));
}

TEST(Jpeg, UnreadableInputIsAnError)
{
    EXPECT_THROW(Jpeg::decode(QByteArray()), ImageError);
    EXPECT_THROW(Jpeg::decode(QByteArray("not a picture at all")), ImageError);
    QByteArray cut = Jpeg::encode(flat(32, 32, grey(90)));
    cut.truncate(20);  // the header is gone
    EXPECT_THROW(Jpeg::decode(cut), ImageError);
    EXPECT_THROW(Jpeg::encode(QImage()), ImageError);
}

TEST(PictureFile, FormatFollowsTheExtension)
{
    QTemporaryDir dir;
    const QImage img = fixture();
    struct Case {
        const char* name;
        bool exact;       // lossless format
        const char* magic;  // first bytes of the file
    };
    const Case cases[] = {{"a.bmp", true, "BM"}, {"a.png", true, "\x89PNG"}, {"a.jpg", false, "\xff\xd8"},
                          {"b.JPG", false, "\xff\xd8"}, {"c.jpeg", false, "\xff\xd8"}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        SavePictureFile(img, path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.magic)) << c.name;
        const QImage back = LoadPictureFile(path);
        ASSERT_EQ(back.size(), img.size()) << c.name;
        if (c.exact) {
            EXPECT_EQ(pixelsOf(back), pixelsOf(img)) << c.name;
        }
    }
}

TEST(PictureFile, MissingOrBrokenFilesAreErrorsNamingTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.jpg"));
    try {
        LoadPictureFile(missing);
        FAIL() << "no error";
    } catch (const ImageError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing));
    }
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    EXPECT_THROW(LoadPictureFile(broken), ImageError);
    EXPECT_THROW(SavePictureFile(fixture(), dir.filePath(QStringLiteral("no/such/folder/x.jpg"))), ImageError);
}

// ---------------------------------------------------------------- operations

TEST(PictureOps, CropTakesTheRegionClippedToThePicture)
{
    const QImage img = fixture();
    struct Case {
        QRect region;
        QSize size;
        QRgb topLeft;
    };
    const Case cases[] = {
        {QRect(1, 1, 2, 2), {2, 2}, qRgb(160, 170, 180)},
        {QRect(2, 1, 10, 10), {2, 2}, qRgb(190, 200, 210)},                 // runs off the picture
        {QRect(-3, -3, 4, 4), {1, 1}, qRgb(10, 20, 30)},
    };
    for (const Case& c : cases) {
        const QImage out = PictureOps::crop(img, c.region);
        EXPECT_EQ(out.size(), c.size);
        EXPECT_EQ(out.pixel(0, 0), c.topLeft);
    }
    EXPECT_TRUE(PictureOps::crop(img, QRect(10, 10, 2, 2)).isNull());
    EXPECT_TRUE(PictureOps::crop(img, QRect()).isNull());
}

TEST(PictureOps, GrayWorldTakesAColourCastOff)
{
    // Shades of grey under a warm cast (red 4 : green 2 : blue 1) come out
    // neutral grey; the common mean sets their level: 7t/3.
    std::vector<QRgb> px;
    for (int t = 0; t < 60; t += 5)
        px.push_back(qRgb(4 * t, 2 * t, t));
    const QImage out = PictureOps::whiteBalanceGrayWorld(picture(4, 3, px));
    for (int i = 0; i < 12; ++i) {
        const int t = 5 * i;
        const int v = int(std::lround(7.0 * t / 3.0));
        EXPECT_EQ(out.pixel(i % 4, i / 4), grey(v)) << "t=" << t;
    }
    // A channel that is 0 everywhere stays 0 instead of dividing by it; the
    // others meet at the common mean (means 30, 90, 0 -> 40).
    const QImage nb = PictureOps::whiteBalanceGrayWorld(picture(2, 1, {qRgb(20, 60, 0), qRgb(40, 120, 0)}));
    EXPECT_EQ(nb.pixel(0, 0), qRgb(27, 27, 0));
    EXPECT_EQ(nb.pixel(1, 0), qRgb(53, 53, 0));
    // Values pushed past 255 clip (means 127.5, 200, 200 -> 175.83).
    const QImage clipped = PictureOps::whiteBalanceGrayWorld(picture(2, 1, {qRgb(255, 200, 200), qRgb(0, 200, 200)}));
    EXPECT_EQ(clipped.pixel(0, 0), qRgb(255, 176, 176));
    EXPECT_EQ(clipped.pixel(1, 0), qRgb(0, 176, 176));
}

TEST(PictureOps, AutoWhiteStretchesEachChannelToWhite)
{
    // Brightest values 200, 250, 100: scaled by 255/200, 255/250, 255/100.
    const QImage img = picture(2, 2, {qRgb(200, 250, 100), qRgb(100, 125, 50), qRgb(0, 0, 0), qRgb(20, 50, 40)});
    const QImage out = PictureOps::whiteBalanceAutoWhite(img);
    EXPECT_EQ(out.pixel(0, 0), grey(255));
    EXPECT_EQ(out.pixel(1, 0), grey(128));  // 127.5 rounds up
    EXPECT_EQ(out.pixel(0, 1), grey(0));
    EXPECT_EQ(out.pixel(1, 1), qRgb(26, 51, 102));

    // One glaring pixel in 400 is not taken as the white point: the rest,
    // up to 200, still stretches to white.
    QImage glare = flat(20, 20, grey(100));
    glare.setPixel(0, 0, grey(255));
    glare.setPixel(1, 0, grey(200));
    glare.setPixel(2, 0, grey(200));
    const QImage g = PictureOps::whiteBalanceAutoWhite(glare);
    EXPECT_EQ(g.pixel(1, 0), grey(255));
    EXPECT_EQ(g.pixel(5, 5), grey(128));
    EXPECT_EQ(g.pixel(0, 0), grey(255));  // clipped

    // Black stays black instead of dividing by zero.
    EXPECT_EQ(PictureOps::whiteBalanceAutoWhite(flat(2, 2, grey(0))).pixel(1, 1), grey(0));
}

TEST(PictureOps, ContrastSpreadsAroundTheMeanLuminance)
{
    // Half the pixels grey 100, half grey 200: mean 150.
    std::vector<QRgb> px;
    for (int i = 0; i < 12; ++i)
        px.push_back(grey(i % 2 ? 200 : 100));
    const QImage img = picture(4, 3, px);
    struct Case {
        double amount;
        int dark, light;
    };
    const Case cases[] = {{0.0, 100, 200}, {0.3, 85, 215}, {0.5, 75, 225}, {1.0, 50, 250},
                          {2.0, 0, 255} /* 0 and 300 clip */, {-0.5, 125, 175}, {-1.0, 150, 150}, {-3.0, 150, 150}};
    for (const Case& c : cases) {
        const QImage out = PictureOps::contrast(img, c.amount);
        EXPECT_EQ(out.pixel(0, 0), grey(c.dark)) << "amount " << c.amount;
        EXPECT_EQ(out.pixel(1, 0), grey(c.light)) << "amount " << c.amount;
    }
    // Colours spread per channel around the same mean.
    const QImage colour = picture(2, 1, {qRgb(100, 150, 200), qRgb(200, 150, 100)});
    EXPECT_EQ(PictureOps::contrast(colour, 1.0).pixel(0, 0), qRgb(50, 150, 250));
}

TEST(PictureOps, LightnessAndSaturationMoveTowardsTheirEnds)
{
    // (150,100,100): lightness 125/255, saturation 0.2, hue red.
    const QRgb rose = qRgb(150, 100, 100);
    struct Case {
        QRgb in;
        double lum, sat;
        QRgb out;
    };
    const Case cases[] = {
        {rose, 0, 1, qRgb(250, 0, 0)},        // full saturation at the same lightness
        {rose, 0, -1, grey(125)},             // no saturation: its grey
        {rose, 1, 0, grey(255)},              // full lightness: white
        {rose, -1, 0, grey(0)},               // none: black
        {grey(101), 0.5, 0, grey(178)},       // half way to white
        {grey(100), -0.5, 0, grey(50)},       // half way to black
        {grey(101), 0, 1, grey(101)},         // a grey has no colour to saturate
        {rose, 5, 0, grey(255)},              // amounts clip to 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureOps::adjustLumSat(flat(1, 1, c.in), c.lum, c.sat).pixel(0, 0), c.out)
            << "lum " << c.lum << " sat " << c.sat;
    // No change asked: every pixel of the fixture comes back as it was.
    EXPECT_EQ(pixelsOf(PictureOps::adjustLumSat(fixture(), 0, 0)), pixelsOf(fixture()));
}

TEST(PictureOps, ChannelOffsetsAddAndClip)
{
    const QImage img = picture(2, 1, {qRgb(10, 20, 30), qRgb(250, 128, 0)});
    const QImage out = PictureOps::offsetChannels(img, 50, -30, 240);
    EXPECT_EQ(out.pixel(0, 0), qRgb(60, 0, 255));
    EXPECT_EQ(out.pixel(1, 0), qRgb(255, 98, 240));
    EXPECT_EQ(pixelsOf(PictureOps::offsetChannels(img, 0, 0, 0)), pixelsOf(img));
}

TEST(PictureOps, AlphaAndProgressAreKept)
{
    QImage img(4, 20, QImage::Format_ARGB32);
    img.fill(qRgba(100, 100, 100, 77));
    std::vector<int> seen;
    const QImage out = PictureOps::contrast(img, 0.5, [&](int p) { seen.push_back(p); });
    EXPECT_EQ(qAlpha(out.pixel(2, 2)), 77);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
}

// ---------------------------------------------------------------- view

class PictureViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(300, 200);
        view.show();
        processEvents();
    }
    PictureView view;
};

TEST_F(PictureViewTest, MouseDragSelectsThePixelsUnderIt)
{
    // 400x300 at 50 % fills 200x150 of the 300x200 window, centred at (50,25).
    view.setPicture(flat(400, 300, grey(10)));
    view.setZoom(50);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(60, 45));
    QTest::mouseMove(view.viewport(), QPoint(110, 95));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(110, 95));
    EXPECT_EQ(view.selection(), QRect(QPoint(20, 40), QPoint(119, 139)));
    EXPECT_EQ(view.selectedRegion().size(), QSize(100, 100));

    // A drag past the picture's edge stops at the edge.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(240, 165));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(299, 199));
    EXPECT_EQ(view.selection(), QRect(QPoint(380, 280), QPoint(399, 299)));

    // A click without a drag leaves no selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(view.hasSelection());
}

TEST_F(PictureViewTest, SelectionStaysOnThePictureAcrossZoomAndFrames)
{
    view.setPicture(flat(400, 300, grey(10)));
    view.setSelection(QRect(10, 10, 50, 40));
    view.setZoom(200);
    EXPECT_EQ(view.selection(), QRect(10, 10, 50, 40));
    view.setAutoFit(true);
    EXPECT_EQ(view.selection(), QRect(10, 10, 50, 40));
    EXPECT_DOUBLE_EQ(view.zoom(), 200.0 / 3.0);  // 400x300 into 300x200: the height decides

    // The next camera frame of the same size keeps the frame; a picture of
    // another size drops it.
    view.setPicture(flat(400, 300, grey(99)));
    EXPECT_EQ(view.selection(), QRect(10, 10, 50, 40));
    EXPECT_EQ(view.selectedRegion().pixel(0, 0), grey(99));
    view.setPicture(flat(40, 30, grey(99)));
    EXPECT_FALSE(view.hasSelection());
}

TEST_F(PictureViewTest, ProgramSelectionBeforeAPictureWaitsForIt)
{
    view.select(100, 50, 150, 100);  // window corners, no picture yet
    EXPECT_FALSE(view.hasSelection());
    view.setZoom(100);
    view.setPicture(flat(300, 200, grey(1)));  // fills the window exactly
    EXPECT_EQ(view.selection(), QRect(QPoint(100, 50), QPoint(149, 99)));
}

TEST_F(PictureViewTest, OffsetsShowButDoNotChangeThePixels)
{
    view.setPicture(flat(4, 3, qRgb(100, 150, 200)));
    view.setOffsets(60, 60, 60);
    EXPECT_EQ(view.picture().pixel(0, 0), qRgb(100, 150, 200));
    EXPECT_EQ(view.displayed().pixel(0, 0), qRgb(160, 210, 255));
    EXPECT_EQ(view.displayed().size(), QSize(4, 3));
    view.setPicture(flat(2, 2, grey(0)));  // a new picture shows with the same offsets
    EXPECT_EQ(view.displayed().pixel(1, 1), grey(60));
}

// ---------------------------------------------------------------- temporary folder

TEST(TempFolder, OwnFolderOutsideTheProgramFolderRemovedAtTheEnd)
{
    QTemporaryDir programDir;
    AppPaths::setProgramDir(programDir.path());
    const QString tmp = AppPaths::tempDir();
    EXPECT_TRUE(tmp.endsWith(QLatin1Char('/')));
    EXPECT_FALSE(tmp.startsWith(AppPaths::programDir()));
    EXPECT_EQ(AppPaths::tempDir(), tmp);  // one folder for the run
    EXPECT_TRUE(PictureFiles::photo().startsWith(tmp));
    EXPECT_TRUE(PictureFiles::framed().startsWith(tmp));
    EXPECT_TRUE(PictureFiles::cropped().startsWith(tmp));
    SavePictureFile(fixture(), PictureFiles::photo());
    ASSERT_TRUE(QFile::exists(PictureFiles::photo()));

    AppPaths::removeTempDir();
    EXPECT_FALSE(QFileInfo::exists(tmp));
    const QString next = AppPaths::tempDir();
    EXPECT_NE(next, tmp);
    EXPECT_TRUE(QFileInfo(next).isDir());
    AppPaths::setProgramDir(QString());
}

TEST(TempFolder, IsGoneWhenTheProgramEnds)
{
    // The same test in a child process makes the photo file, tells where it
    // is and ends; afterwards neither file nor folder is left.
    if (qEnvironmentVariableIsSet("SB_TEMPDIR_CHILD")) {
        SavePictureFile(fixture(), PictureFiles::photo());
        printf("PHOTO=%s\n", qPrintable(PictureFiles::photo()));
        fflush(stdout);
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SB_TEMPDIR_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TempFolder.IsGoneWhenTheProgramEnds")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const int at = out.indexOf(QStringLiteral("PHOTO="));
    ASSERT_GE(at, 0) << out.toStdString();
    const QString photo = out.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed();
    EXPECT_TRUE(photo.endsWith(QStringLiteral("/fq.jpg")));
    EXPECT_FALSE(QFileInfo::exists(photo));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(photo).path()));
}

// ---------------------------------------------------------------- dialogs

class PhotoDialogTest : public AppTest {
protected:
    void TearDown() override
    {
        AppPaths::removeTempDir();  // every test starts without working files
        AppTest::TearDown();
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The editing dialog shown on `photo` written as the photo file; `body`
// runs while it is shown.
class EditorTest : public PhotoDialogTest {
protected:
    void openOn(const QImage& photo)
    {
        SavePictureFile(photo, PictureFiles::photo());
        dlg = std::make_unique<TFormtpbj>();
        dlg->loadPicture(PictureFiles::photo());
        dlg->show();
        processEvents();
    }
    QImage shown() const { return dlg->view()->picture(); }
    std::unique_ptr<TFormtpbj> dlg;
};

TEST_F(EditorTest, OpensAtHalfSizeWithAnIdleProgressBar)
{
    openOn(flat(40, 30, grey(100)));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("图片编辑及处理"));
    EXPECT_EQ(child<QProgressBar>(dlg.get(), QStringLiteral("ProgressBar1"))->value(), 0);
    EXPECT_EQ(child<QSlider>(dlg.get(), QStringLiteral("TrackBar_ImageEn_Zoom"))->value(), 50);
    EXPECT_DOUBLE_EQ(dlg->view()->zoom(), 50.0);
    EXPECT_EQ(child<QLineEdit>(dlg.get(), QStringLiteral("Edit12"))->text(), QStringLiteral("10"));
    EXPECT_EQ(child<QLineEdit>(dlg.get(), QStringLiteral("Edit13"))->text(), QStringLiteral("30"));
    EXPECT_EQ(child<QLineEdit>(dlg.get(), QStringLiteral("Edit11"))->text(), QStringLiteral("30"));
}

TEST_F(EditorTest, ButtonsApplyTheirOperationToThePicture)
{
    // Half the pixels grey 100, half grey 200 under a cast in the red.
    std::vector<QRgb> px;
    for (int i = 0; i < 12; ++i)
        px.push_back(i % 2 ? qRgb(220, 200, 200) : qRgb(110, 100, 100));
    const QImage start = picture(4, 3, px);

    openOn(start);
    dlg->view()->setPicture(start);  // the exact pixels, not their JPEG
    clickButton(dlg.get(), QStringLiteral("Button4"));  // 灰暗: means 165,150,150 meet at 155
    EXPECT_EQ(shown().pixel(0, 0), qRgb(103, 103, 103));
    EXPECT_EQ(shown().pixel(1, 0), qRgb(207, 207, 207));
    EXPECT_EQ(child<QProgressBar>(dlg.get(), QStringLiteral("ProgressBar1"))->value(), 0);

    struct Case {
        const char* edit;
        const char* text;
        const char* button;
        QRgb pixel0;  // the first pixel afterwards, from (110,100,100)
    };
    const Case cases[] = {
        {"Edit11", "100", "Button11", qRgb(66, 46, 46)},   // contrast x2 around the mean luminance 154.485
        {"Edit11", "abc", "Button11", qRgb(110, 100, 100)},  // not a number: amount 0
        {"Edit11", "", "Button11", qRgb(110, 100, 100)},
        {"Edit13", "100", "Button10", grey(255)},          // full lightness (saturation 10 as given)
    };
    for (const Case& c : cases) {
        dlg->view()->setPicture(start);
        typeText(child<QLineEdit>(dlg.get(), QString::fromLatin1(c.edit)), QString::fromLatin1(c.text));
        clickButton(dlg.get(), QString::fromLatin1(c.button));
        EXPECT_TRUE(near(shown().pixel(0, 0), c.pixel0, 1)) << c.edit << "=" << c.text;
    }
    // Both edits not numbers: nothing changes.
    dlg->view()->setPicture(start);
    typeText(child<QLineEdit>(dlg.get(), QStringLiteral("Edit12")), QStringLiteral("x"));
    typeText(child<QLineEdit>(dlg.get(), QStringLiteral("Edit13")), QStringLiteral("1.5"));
    clickButton(dlg.get(), QStringLiteral("Button10"));
    EXPECT_EQ(pixelsOf(shown()), pixelsOf(start));

    dlg->view()->setPicture(start);
    clickButton(dlg.get(), QStringLiteral("Button5"));  // 变白: the brightest values become white
    EXPECT_EQ(shown().pixel(1, 0), grey(255));
}

TEST_F(EditorTest, BrightnessSliderIsPartOfTheSavedPicture)
{
    openOn(flat(40, 30, qRgb(100, 120, 140)));
    PictureEdited = false;
    child<QSlider>(dlg.get(), QStringLiteral("TrackBar6"))->setValue(50);
    EXPECT_TRUE(near(shown().pixel(0, 0), qRgb(100, 120, 140), 2));  // the pixels themselves stay
    clickButton(dlg.get(), QStringLiteral("BitBtn5"));
    EXPECT_TRUE(PictureEdited);
    EXPECT_EQ(msgs.last(), QStringLiteral("图片保存成功！"));
    EXPECT_FALSE(dlg->isVisible());
    const QImage saved = LoadPictureFile(PictureFiles::photo());
    EXPECT_EQ(saved.size(), QSize(40, 30));
    EXPECT_TRUE(near(saved.pixel(20, 15), qRgb(150, 170, 190), 2));
}

TEST_F(EditorTest, ReturnLeavesThePhotoFileAsItWas)
{
    openOn(flat(40, 30, grey(90)));
    const QByteArray before = fileBytes(PictureFiles::photo());
    PictureEdited = true;
    child<QSlider>(dlg.get(), QStringLiteral("TrackBar6"))->setValue(100);
    clickButton(dlg.get(), QStringLiteral("Button4"));
    clickButton(dlg.get(), QStringLiteral("BitBtn10"));
    EXPECT_FALSE(PictureEdited);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(fileBytes(PictureFiles::photo()), before);
}

TEST_F(EditorTest, CroppingKeepsOnlyTheRegionUntilCancelled)
{
    const QImage start = picture(4, 3, pixelsOf(fixture()));
    openOn(start.scaled(40, 30));  // 10x10 blocks of the fixture's colours
    auto* zoom = child<QSlider>(dlg.get(), QStringLiteral("TrackBar_ImageEn_Zoom"));
    auto* fit = child<QCheckBox>(dlg.get(), QStringLiteral("CheckBox_fit"));
    fit->click();
    ASSERT_FALSE(zoom->isEnabled());

    // Without a selection there is nothing to cut.
    clickButton(dlg.get(), QStringLiteral("Button2"));
    EXPECT_EQ(msgs.last(), QStringLiteral("请先按下鼠标左键拖动鼠标选择区域！"));
    EXPECT_EQ(shown().size(), QSize(40, 30));

    dlg->view()->setSelection(QRect(10, 10, 20, 10));  // the blocks (1,1) and (2,1)
    clickButton(dlg.get(), QStringLiteral("Button2"));
    EXPECT_EQ(shown().size(), QSize(20, 10));
    const QImage cut = LoadPictureFile(PictureFiles::cropped());
    EXPECT_EQ(pixelsOf(cut), pixelsOf(PictureOps::crop(LoadPictureFile(PictureFiles::photo()), QRect(10, 10, 20, 10))));
    EXPECT_FALSE(fit->isChecked());
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_DOUBLE_EQ(dlg->view()->zoom(), zoom->value());

    // 取消剪切照片: the whole picture again.
    clickButton(dlg.get(), QStringLiteral("Button3"));
    EXPECT_EQ(shown().size(), QSize(40, 30));

    // Cut again and save: only the region is stored.
    dlg->view()->setSelection(QRect(0, 20, 10, 10));  // the block (0,2): (250,0,5)
    clickButton(dlg.get(), QStringLiteral("Button2"));
    clickButton(dlg.get(), QStringLiteral("BitBtn5"));
    const QImage saved = LoadPictureFile(PictureFiles::photo());
    EXPECT_EQ(saved.size(), QSize(10, 10));
    EXPECT_TRUE(near(saved.pixel(5, 5), qRgb(250, 0, 5), 16));  // twice through JPEG
}

TEST_F(EditorTest, ZoomSliderAndFit)
{
    openOn(flat(2000, 1500, grey(50)));
    auto* zoom = child<QSlider>(dlg.get(), QStringLiteral("TrackBar_ImageEn_Zoom"));
    auto* fit = child<QCheckBox>(dlg.get(), QStringLiteral("CheckBox_fit"));
    zoom->setValue(80);
    EXPECT_DOUBLE_EQ(dlg->view()->zoom(), 80.0);
    EXPECT_EQ(fit->text(), QStringLiteral("自动比例(80%)"));

    fit->click();  // the whole picture in the window: well under 80 %
    const double fitted = dlg->view()->zoom();
    EXPECT_LT(fitted, 80.0);
    EXPECT_EQ(zoom->value(), int(std::lround(fitted)));
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_EQ(fit->text(), QStringLiteral("自动比例(") + QString::number(zoom->value()) + QStringLiteral("%)"));

    fit->click();
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_DOUBLE_EQ(dlg->view()->zoom(), double(zoom->value()));
}

class CameraTest : public PhotoDialogTest {
protected:
    void SetUp() override
    {
        PhotoDialogTest::SetUp();
        dlg = std::make_unique<TFormxpp>();
        dlg->show();
        processEvents();
    }
    void TearDown() override
    {
        dlg.reset();
        PhotoDialogTest::TearDown();
    }
    // A 640x480 frame in four quarters of one colour each.
    static QImage frame(QRgb topLeft, QRgb topRight, QRgb bottomLeft, QRgb bottomRight)
    {
        QImage f(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                f.setPixel(x, y, y < 240 ? (x < 320 ? topLeft : topRight) : (x < 320 ? bottomLeft : bottomRight));
        return f;
    }
    PictureView* live() const { return child<PictureView>(dlg.get(), QStringLiteral("ImageEnView1")); }
    std::unique_ptr<TFormxpp> dlg;
};

TEST_F(CameraTest, WithoutACameraItSaysSoAndKeepsTheRest)
{
    if (child<QComboBox>(dlg.get(), QStringLiteral("ComboBox7"))->count() > 0)
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("拍照"));
    auto* note = child<QLabel>(dlg.get(), QStringLiteral("lblNoCamera"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("没有找到摄像头")));
    EXPECT_EQ(child<QComboBox>(dlg.get(), QStringLiteral("ComboBox7"))->count(), 0);
    for (const char* name : {"Button6", "Button5", "Button1", "Button2"})
        EXPECT_FALSE(child<QPushButton>(dlg.get(), QString::fromLatin1(name))->isEnabled()) << name;
    dlg->Button6Click();  // nothing to connect: no error, no camera
    EXPECT_FALSE(dlg->cameraConnected());

    clickButton(dlg.get(), QStringLiteral("BitBtn3"));  // 照片编辑 without a photo
    EXPECT_EQ(msgs.last(), QStringLiteral("请先拍照"));
    EXPECT_TRUE(unexpectedDialogs.isEmpty());

    struct Case {
        const char* button;
        int result;
    };
    for (const Case& c : {Case{"BitBtn1", 6}, Case{"BitBtn2", 7}}) {
        TFormxpp d;
        onDialog([&](QDialog* shown) { clickButton(shown, QString::fromLatin1(c.button)); });
        EXPECT_EQ(Msg::exec(d), c.result) << c.button;
    }
}

namespace {
// Whether a shared object whose file name holds `part` is loaded in this process.
bool loaded(const char* part)
{
    struct Search {
        const char* part;
        bool found = false;
    } search{part};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->part))
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}
} // namespace

// The program starts without Qt Multimedia and the libraries it brings; they
// come with the camera module when a photo window opens, and that window
// finds its devices through them.
TEST_F(PhotoDialogTest, TheCameraLibrariesComeWithTheFirstPhotoWindow)
{
    EXPECT_TRUE(!loaded("libQt6Multimedia") || loaded("stockbook_camera"));
    {
        TFormxpp camera;
        camera.show();
        processEvents();
        EXPECT_TRUE(loaded("stockbook_camera"));
        EXPECT_TRUE(loaded("libQt6Multimedia"));
        // Without a device it says so; with one it lists it.
        const bool devices = child<QComboBox>(&camera, QStringLiteral("ComboBox7"))->count() > 0;
        EXPECT_NE(devices, child<QLabel>(&camera, QStringLiteral("lblNoCamera"))->isVisible());
    }
}

TEST_F(CameraTest, SnapshotWritesTheFramedRegion)
{
    dlg->Button1Click();  // no frame yet
    EXPECT_EQ(msgs.last(), QStringLiteral("提示：请先点击连接摄像头按钮！"));
    EXPECT_FALSE(QFile::exists(PictureFiles::photo()));

    const QRgb red = qRgb(200, 40, 40), green = qRgb(40, 200, 40), blue = qRgb(40, 40, 200), white = grey(240);
    const QImage f = frame(red, green, blue, white);
    dlg->frameArrived(f);
    live()->setSelection(QRect(300, 200, 40, 60));  // across the four quarters
    dlg->frameArrived(f);  // the next frame keeps the frame
    EXPECT_EQ(child<PictureView>(dlg.get(), QStringLiteral("imgv2"))->picture().size(), QSize(40, 60));

    dlg->Button1Click();
    const QImage bmp = LoadPictureFile(PictureFiles::framed());
    EXPECT_EQ(pixelsOf(bmp), pixelsOf(f.copy(300, 200, 40, 60)));
    const QImage jpg = LoadPictureFile(PictureFiles::photo());
    ASSERT_EQ(jpg.size(), QSize(40, 60));
    EXPECT_TRUE(near(jpg.pixel(2, 2), red, 8));
    EXPECT_TRUE(near(jpg.pixel(37, 57), white, 8));
    EXPECT_EQ(dlg->photo().size(), QSize(40, 60));

    // A second snapshot replaces the first; without a frame drawn the whole
    // picture is taken.
    live()->clearSelection();
    dlg->frameArrived(frame(blue, blue, blue, blue));
    dlg->Button1Click();
    const QImage second = LoadPictureFile(PictureFiles::photo());
    EXPECT_EQ(second.size(), QSize(640, 480));
    EXPECT_TRUE(near(second.pixel(320, 240), blue, 8));
}

TEST_F(CameraTest, PhotoFrameFollowsTheLiveView)
{
    dlg->Button2Click();  // 显示相框 before any frame: waits for the first one
    const QImage f = frame(grey(10), grey(20), grey(30), grey(40));
    dlg->frameArrived(f);
    ASSERT_TRUE(live()->hasSelection());
    const QRect framed = live()->selection();
    // The frame lies where it is drawn in the window, as far as the picture
    // reaches there.
    const QRect want = QRect(QPoint(130, 20), QPoint(360, 320)).intersected(live()->toView(f.rect()));
    const QRect got = live()->toView(framed);
    EXPECT_LE(std::abs(got.left() - want.left()), 2);
    EXPECT_LE(std::abs(got.top() - want.top()), 2);
    EXPECT_LE(std::abs(got.right() - want.right()), 2);
    EXPECT_LE(std::abs(got.bottom() - want.bottom()), 2);
    dlg->Timer4Timer();  // then nearly the whole view
    EXPECT_GT(live()->selection().width(), framed.width());
}

TEST_F(CameraTest, EditedPhotoReplacesTheShownOneOnlyWhenSaved)
{
    dlg->frameArrived(frame(grey(100), grey(100), grey(100), grey(100)));
    dlg->Button1Click();
    ASSERT_FALSE(dlg->photo().isNull());

    // 返回: photo and file as they were.
    const QByteArray before = fileBytes(PictureFiles::photo());
    onDialog([](QDialog* d) {
        auto* ed = qobject_cast<TFormtpbj*>(d);
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(Formtpbj, ed);
        EXPECT_EQ(ed->view()->picture().size(), QSize(640, 480));
        child<QSlider>(d, QStringLiteral("TrackBar6"))->setValue(80);
        clickButton(d, QStringLiteral("BitBtn10"));
    });
    clickButton(dlg.get(), QStringLiteral("BitBtn3"));
    EXPECT_EQ(Formtpbj, nullptr);
    EXPECT_FALSE(PictureEdited);
    EXPECT_EQ(fileBytes(PictureFiles::photo()), before);
    EXPECT_TRUE(near(dlg->photo().pixel(10, 10), grey(100), 3));

    // 完成编辑保存: both replaced.
    onDialog([](QDialog* d) {
        child<QSlider>(d, QStringLiteral("TrackBar6"))->setValue(80);
        clickButton(d, QStringLiteral("BitBtn5"));
    });
    clickButton(dlg.get(), QStringLiteral("BitBtn3"));
    EXPECT_TRUE(PictureEdited);
    EXPECT_TRUE(near(dlg->photo().pixel(10, 10), grey(180), 3));
    EXPECT_TRUE(near(LoadPictureFile(PictureFiles::photo()).pixel(10, 10), grey(180), 3));
}
