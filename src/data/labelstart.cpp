/*
 * Scales the report's page down to a small sheet picture, divides it into one clickable cell per
 * label and turns the clicked cell into a number of blank labels for the run. SetReport stores the
 * report, and BuildLayout then derives the dialog size, the cells and the state of OK from it. A
 * click travels from the cell's OnMouseDown to EtikDown, which moves FStart and recolours the
 * cells. PrintReport and PreviewReport run the dialog modally and read RunOptions only after OK.
 * SetReport has to come first, since both do nothing without a report.
 */
#include "data/labelstart.h"

#include "data/dialogkeys.h"
#include "platform/dialogs/modalresult.h"
#include "platform/report/qrbands.h"
#include "platform/report/quickrep.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {

constexpr int kFrame = 4;          // the border around the sheet picture
constexpr int kButtonBar = 41;     // Panel1
constexpr double kFitSlack = 1e-9; // a sheet of exactly n labels holds n
constexpr int kSmallestSample = 6; // pixels: a smaller sample text cannot be read

} // namespace

TEtikShape::TEtikShape(TComponent* owner, QWidget* parent) : TControl(owner, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TEtikShape::SetActive(bool value)
{
    // EtikDown calls this for every cell on each click, so the test keeps cells whose state stays
    // the same from being repainted.
    if (value == m_active)
        return;
    m_active = value;
    update();
}

void TEtikShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(m_active ? QColor(Qt::white) : palette().color(QPalette::Mid));
    // Half a pixel inwards puts the antialiased one-pixel outline on pixel centres; on the bare
    // rectangle it would blur and lose its outer half.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(6.0, std::min(box.width(), box.height()) / 4);
    painter.drawRoundedRect(box, radius, radius);
    if (m_active) {
        // On a sheet of many labels the cells are low: the sample text shrinks to the cell rather
        // than showing only the tops of its letters, and is left out where it could not be read.
        QFont font = painter.font();
        const int room = height() - 5;
        const int lineHeight = QFontMetrics(font).height();
        if (lineHeight > room) {
            const int pixels = QFontInfo(font).pixelSize() * room / lineHeight;
            if (pixels < kSmallestSample)
                return;
            font.setPixelSize(pixels);
            painter.setFont(font);
        }
        painter.setPen(Qt::black);
        painter.setClipRect(rect().adjusted(1, 1, -1, -1));
        painter.drawText(QPoint(4, 4 + painter.fontMetrics().ascent()),
                         QStringLiteral("AbCdE Txt"));
    }
}

void TEtikShape::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown(this);
}

TfrmEtiket::TfrmEtiket(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmEtiket"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto panel = [this](const char* name) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QLatin1String(name));
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return frame;
    };
    Paper = panel("Paper");
    Paper->setAutoFillBackground(true);
    PLeft = panel("PLeft");
    PRight = panel("PRight");
    Panel1 = panel("Panel1");
    Panel1->setFrameStyle(QFrame::NoFrame);
    auto button = [this](const char* name, const QString& text, int result) {
        auto* b = new QPushButton(text, Panel1);
        b->setObjectName(QLatin1String(name));
        if (result != mrNone)
            connect(b, &QPushButton::clicked, this, [this, result] { SetModalResult(result); });
        return b;
    };
    btnOk = button("btnOk", QStringLiteral("Ok"), mrOk);
    btnOk->setDefault(true);
    btnCancel = button("btnCancel", QStringLiteral("Cancel"), mrCancel);
    btnHelp = button("btnHelp", QStringLiteral("Help"), mrNone);
    lbNoLabels = new QLabel(Paper);
    lbNoLabels->setObjectName(QStringLiteral("lbNoLabels"));
    lbNoLabels->setWordWrap(true);
    lbNoLabels->setAlignment(Qt::AlignCenter);
    lbNoLabels->setText(QStringLiteral("No whole label fits on this page. Check the height of the "
                                       "detail band and the paper size and margins in the "
                                       "report setup."));
    lbNoLabels->hide();
    // Gives the form its size and places its children even before a report is set; OK stays
    // disabled until then.
    BuildLayout();
}

TQuickRep* TfrmEtiket::Report() const
{
    return FReport;
}

void TfrmEtiket::SetReport(TQuickRep* report)
{
    if (!report)
        return;
    FReport = report;
    BuildLayout();
}

void TfrmEtiket::SetStart(int n)
{
    // Only the number and the caption change here; the cells are recoloured by EtikDown.
    // RunOptions treats 1 or less as a start without blanks.
    FStart = n;
    UpdateCaption();
}

void TfrmEtiket::UpdateCaption()
{
    SetCaption(QStringLiteral("Start printing at etiket #%1").arg(FStart));
}

QList<TEtikShape*> TfrmEtiket::Cells() const
{
    // The cells are looked up among Paper's children instead of being kept in a list, so no
    // pointer to a deleted cell can remain. The type filter leaves out lbNoLabels, which has the
    // same parent.
    return Paper->findChildren<TEtikShape*>(QString(), Qt::FindDirectChildrenOnly);
}

int TfrmEtiket::RowsPerSheet() const
{
    const TQuickRep* report = FReport;
    if (!report)
        return 0;
    TQuickRepBands* bands = report->Bands();
    const TQRBand* detail = bands->DetailBand();
    if (!detail)
        return 1;
    const TQRPage* page = report->Page();
    double room = double(page->Value(TQRPage::LengthIndex) - page->Value(TQRPage::TopMarginIndex) -
                         page->Value(TQRPage::BottomMarginIndex));
    if (const TQRBand* header = bands->PageHeaderBand())
        room -= double(header->Size()->HeightValue());
    if (const TQRBand* footer = bands->PageFooterBand())
        room -= double(footer->Size()->HeightValue());
    const double height = double(detail->Size()->HeightValue());
    if (!std::isfinite(room) || !std::isfinite(height) || height <= 0 || room < height)
        return 0;
    // More rows than the picture has pixels could never be shown, or clicked.
    return int(std::min(std::floor(room / height + kFitSlack), double(kPictureHeight)));
}

void TfrmEtiket::BuildLayout()
{
    // New cells start out active, so the start must go back to 1 for picture and number to agree.
    SetStart(1);
    for (TEtikShape* cell : Cells())
        delete cell;
    PLeft->setFixedWidth(0);
    PRight->setFixedWidth(0);

    QSize picture(kPictureWidth, kPictureHeight);
    const QSize page = FReport ? FReport->PagePixelSize() : QSize();
    const bool pageShown = page.width() > 0 && page.height() > 0;
    if (pageShown) {
        // The larger ratio wins, so that both sides fit. A page of 800 x 1100 pixels gives
        // max(2.5, 4.58) and a picture of 175 x 240.
        const double scale =
            std::max(double(page.width()) / kPictureWidth, double(page.height()) / kPictureHeight);
        picture = QSize(std::max(1, int(std::lround(page.width() / scale))),
                        std::max(1, int(std::lround(page.height() / scale))));
    }
    int formWidth = picture.width() + 2 * kFrame;
    int side = 0;
    if (formWidth < kMinWidth) {
        // The missing width is split between the side panels, with an odd pixel going to the
        // right: a picture 174 wide makes a form of 182, which lacks 53, so 26 go left and 27
        // right.
        side = (kMinWidth - formWidth) / 2;
        PLeft->setFixedWidth(side);
        PRight->setFixedWidth(kMinWidth - formWidth - side);
        formWidth = kMinWidth;
    }
    const int formHeight = picture.height() + 2 * kFrame + kButtonBar;
    setFixedSize(formWidth, formHeight);
    // minimumWidth is the width fixed above, 0 when the picture alone is wide enough.
    PLeft->setGeometry(0, 0, PLeft->minimumWidth(), formHeight - kButtonBar);
    PRight->setGeometry(formWidth - PRight->minimumWidth(), 0, PRight->minimumWidth(),
                        formHeight - kButtonBar);
    Paper->setGeometry(side + kFrame, kFrame, picture.width(), picture.height());
    Panel1->setGeometry(0, formHeight - kButtonBar, formWidth, kButtonBar);
    // Three buttons share the width left by four gaps of 6 pixels: at 235 each is 70 wide, and
    // they start at 6, 82 and 158.
    const int buttonWidth = (formWidth - 4 * 6) / 3;
    btnOk->setGeometry(6, 8, buttonWidth, 25);
    btnCancel->setGeometry(12 + buttonWidth, 8, buttonWidth, 25);
    btnHelp->setGeometry(18 + 2 * buttonWidth, 8, buttonWidth, 25);

    const int rows = pageShown ? RowsPerSheet() : 0;
    const int columns = FReport ? std::max(1, FReport->Page()->Columns()) : 0;
    // w and h are the steps from cell to cell, one pixel of which stays free as a gap. A picture
    // 175 wide with two columns gives w = 86: cells 85 wide at 2 and 88. A step of 1 would leave a
    // cell of no size, hence the test for more than 1.
    const int w = columns > 0 ? (picture.width() - 2) / columns : 0;
    const int h = rows > 0 ? (picture.height() - 2) / rows : 0;
    const bool fits = FReport && w > 1 && h > 1;
    if (fits) {
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                auto* cell = new TEtikShape(this, Paper);
                // With 5 rows, the third cell of the second column gets 1 * 5 + 2 + 1 = 8.
                cell->SetTag(c * rows + r + 1);
                cell->setToolTip(QString::number(cell->Tag()));
                cell->setGeometry(2 + c * w, 2 + r * h, w - 1, h - 1);
                cell->OnMouseDown = [this](TEtikShape* sender) { EtikDown(sender); };
                // A child added to a parent that is already visible stays hidden until it is
                // shown.
                cell->show();
            }
        }
    }
    lbNoLabels->setGeometry(Paper->rect().adjusted(8, 8, -8, -8));
    lbNoLabels->setVisible(FReport && !fits);
    btnOk->setEnabled(fits);
}

void TfrmEtiket::EtikDown(TEtikShape* sender)
{
    if (!sender)
        return;
    SetStart(sender->Tag());
    for (TEtikShape* cell : Cells())
        cell->SetActive(cell->Tag() >= FStart);
}

TQRRunOptions TfrmEtiket::RunOptions() const
{
    TQRRunOptions options;
    // A start at label 4 leaves 3 details blank.
    if (FReport && FReport->Bands()->DetailBand() && FStart > 1)
        options.BlankDetails = FStart - 1;
    return options;
}

bool TfrmEtiket::ShowDialog()
{
    if (!FReport)
        return false;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // FReport is tested again because the report may be destroyed while the dialog is open, which
    // sets the QPointer to null.
    return ShowModal() == mrOk && FReport;
}

bool TfrmEtiket::PrintReport()
{
    return ShowDialog() && QRPrintReport(FReport, RunOptions());
}

bool TfrmEtiket::PreviewReport()
{
    return ShowDialog() && QRPreviewReport(FReport, RunOptions());
}

void TfrmEtiket::keyPressEvent(QKeyEvent* event)
{
    if (!HandleDialogKey(event, btnOk, btnCancel))
        TForm::keyPressEvent(event);
}
