/*
 * Builds the preview dialog around one page view in a scroll area and drives it from tool bar
 * actions and keys. The view holds the current page and zoom, while the dialog keeps the zoom mode
 * and applies it again when the page or the size of the scroll area changes. Page and zoom
 * commands end in UpdateControls, which reads the view back into the labels and buttons. Printing
 * and saving pass on the same page list and options.
 */
#include "preview.h"

#include "displaylist.h"
#include "pageview.h"

#include "platform/resources/glyphs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A step in and a step out cancel each other between the limits: 100 to 125 and back to 100.
constexpr double kZoomStep = 1.25;

} // namespace

TQRPreview::TQRPreview(const TQRPageList& pages, const TQROutputOptions& options, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_options(options)
{
    setObjectName(QStringLiteral("QRPreview"));
    setWindowTitle(options.Title.isEmpty() ? tr("Print preview")
                                           : tr("Print preview - %1").arg(options.Title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Created without a parent, since setWidget hands it to the scroll area. The area is not set
    // to resize its widget, so the view's own adjustSize decides what there is to scroll.
    m_view = new TQRPageView;
    m_view->SetPages(&m_pages);
    m_scroll->setWidget(m_view);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    // Room for the text of the largest zoom, so the buttons after it do not shift as the zoom
    // changes.
    m_zoomLabel->setMinimumWidth(
        m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("400 %")) + 12);
    m_zoomLabel->setAlignment(Qt::AlignCenter);

    // Actions and widgets stand on the bar in the order they are added here.
    m_zoomIn = AddAction(QStringLiteral("ZoomIn"), tr("Zoom in"), QStringLiteral("BZOOMIN"),
                         QKeySequence::ZoomIn, &TQRPreview::ZoomIn);
    m_zoomOut = AddAction(QStringLiteral("ZoomOut"), tr("Zoom out"), QStringLiteral("BZOOMOUT"),
                          QKeySequence::ZoomOut, &TQRPreview::ZoomOut);
    AddAction(QStringLiteral("ZoomFit"), tr("Whole page"), QStringLiteral("BWHOLEPAGE"),
              QKeySequence(Qt::Key_F), &TQRPreview::ZoomFit);
    AddAction(QStringLiteral("ZoomWidth"), tr("Page width"), QStringLiteral("BPAGEWIDTH"),
              QKeySequence(Qt::Key_W), &TQRPreview::ZoomWidth);
    AddAction(QStringLiteral("Zoom100"), tr("100 %"), QStringLiteral("BZOOM100"),
              QKeySequence(Qt::Key_1), &TQRPreview::Zoom100);
    m_toolBar->addWidget(m_zoomLabel);
    m_toolBar->addSeparator();
    m_first = AddAction(QStringLiteral("FirstPage"), tr("First"), QStringLiteral("BFIRST"),
                        QKeySequence(Qt::CTRL | Qt::Key_Home), &TQRPreview::First);
    m_prior = AddAction(QStringLiteral("PriorPage"), tr("Previous"), QStringLiteral("BLEFT"),
                        QKeySequence(Qt::Key_PageUp), &TQRPreview::Prior);
    m_toolBar->addWidget(m_pageLabel);
    m_next = AddAction(QStringLiteral("NextPage"), tr("Next"), QStringLiteral("BRIGHT"),
                       QKeySequence(Qt::Key_PageDown), &TQRPreview::Next);
    m_last = AddAction(QStringLiteral("LastPage"), tr("Last"), QStringLiteral("BLAST"),
                       QKeySequence(Qt::CTRL | Qt::Key_End), &TQRPreview::Last);
    m_toolBar->addSeparator();
    AddAction(QStringLiteral("PrintReport"), tr("Print..."), QStringLiteral("BPRINT"),
              QKeySequence::Print, &TQRPreview::Print);
    AddAction(QStringLiteral("SavePdf"), tr("Save as PDF..."), QStringLiteral("BSAVEAS"),
              QKeySequence::Save, &TQRPreview::SavePdf);
    m_toolBar->addSeparator();
    // With a null slot AddAction connects nothing and leaves the text beside the glyph; the
    // connection follows below.
    QAction* close = AddAction(QStringLiteral("ClosePreview"), tr("Close"),
                               QStringLiteral("BCLOSE"), QKeySequence(), nullptr);
    connect(close, &QAction::triggered, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scroll, 1);

    // A sheet of paper at a readable size on most screens.
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // An available area of 1920 x 1080 gives a window of 1000 x 972.
    resize(std::min(available.width() * 3 / 4, 1000), available.height() * 9 / 10);
    ApplyZoomMode();
    UpdateControls();
    // The zoom follows the scroll area's own size: the dialog is resized before its layout has
    // passed the new size on to the scroll area's viewport.
    m_scroll->installEventFilter(this);
}

// Adds a button for `slot` to the tool bar, which owns the action. An empty glyph, an empty key or
// a null slot each leave out their part. The button exists only once the action is on the bar, so
// its style is set after addAction.
QAction* TQRPreview::AddAction(const QString& name, const QString& text, const QString& glyph,
                               const QKeySequence& key, void (TQRPreview::*slot)())
{
    QAction* action = m_toolBar->addAction(text);
    // Zoom and page buttons show their glyph alone (the text is the tool tip), so the bar
    // fits a window the width of a page.
    if (!glyph.isEmpty() && slot && slot != &TQRPreview::Print && slot != &TQRPreview::SavePdf)
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    action->setObjectName(name);
    if (!glyph.isEmpty())
        action->setIcon(GlyphIcon(glyph));
    action->setToolTip(text);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // For example "Whole page (F)", with the key named as the platform names it.
        action->setToolTip(text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                           QLatin1Char(')'));
    }
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

int TQRPreview::PageIndex() const
{
    return m_view->PageIndex();
}

QString TQRPreview::PageText() const
{
    // The index counts from 0 and the text from 1; an empty list reads "Page 0 of 0".
    return tr("Page %1 of %2")
        .arg(m_pages.PageCount() == 0 ? 0 : PageIndex() + 1)
        .arg(m_pages.PageCount());
}

QString TQRPreview::ZoomText() const
{
    return tr("%1 %").arg(qRound(Zoom()));
}

void TQRPreview::ShowPage(int index)
{
    // The page comes first, because the zoom is worked out from the current page's size. The view
    // clamps the index, so Prior on the first page stays there.
    m_view->SetPageIndex(index);
    ApplyZoomMode(); // another page may have another size
    m_scroll->verticalScrollBar()->setValue(0);
    UpdateControls();
}

void TQRPreview::Last()
{
    // An empty list gives -1 here, which the view ignores.
    ShowPage(m_pages.PageCount() - 1);
}

void TQRPreview::SetZoomMode(TZoomMode mode)
{
    m_zoomMode = mode;
    ApplyZoomMode();
    UpdateControls();
}

void TQRPreview::SetZoom(double percent)
{
    // Leaving the fitting modes keeps a later resize from replacing this zoom. ZoomIn and ZoomOut
    // come through here too, so they start from the fitted zoom and then hold a fixed one.
    m_zoomMode = TZoomMode::Percent;
    m_view->SetZoom(percent);
    UpdateControls();
}

double TQRPreview::Zoom() const
{
    return m_view->Zoom();
}

void TQRPreview::ZoomIn()
{
    SetZoom(Zoom() * kZoomStep);
}

void TQRPreview::ZoomOut()
{
    SetZoom(Zoom() / kZoomStep);
}

// Works out the zoom from the mode and the present size of the scroll area. Measuring the viewport
// instead could go round in circles: a scroll bar appears, the zoom shrinks, the bar goes and the
// zoom grows again.
void TQRPreview::ApplyZoomMode()
{
    // The room without scroll bars: the viewport itself shrinks and grows with them.
    const QSize area = m_scroll->contentsRect().size();
    switch (m_zoomMode) {
    case TZoomMode::Fit:
        m_view->SetZoom(m_view->ZoomToFit(area));
        break;
    case TZoomMode::Width: {
        const double width = m_view->ZoomForWidth(area.width());
        // At full width the page is also low enough, so no vertical scroll bar will appear.
        if (m_view->SizeAt(width).height() <= area.height()) {
            m_view->SetZoom(width);
            break;
        }
        // Taller than the window: the vertical scroll bar takes room, unless the whole page
        // at a slightly smaller zoom fits without one.
        const int barWidth =
            m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        // With an A4 page at 96 dpi, an area of 1000 x 1390 and a bar of 16 pixels, the whole page
        // fits at 121.7 % and the width beside a bar at 120.9 %, so the whole page wins. At a
        // height of 900 it fits only at 78 %, and the width wins.
        m_view->SetZoom(
            std::max(m_view->ZoomToFit(area), m_view->ZoomForWidth(area.width() - barWidth)));
        break;
    }
    // SetZoom has already given the view its zoom.
    case TZoomMode::Percent:
        break;
    }
}

void TQRPreview::UpdateControls()
{
    const int count = m_pages.PageCount();
    const int index = PageIndex();
    m_pageLabel->setText(PageText());
    m_first->setEnabled(index > 0);
    m_prior->setEnabled(index > 0);
    // With no pages the index is 0 and the count 0, so all four page buttons are off.
    m_next->setEnabled(index + 1 < count);
    m_last->setEnabled(index + 1 < count);
    m_zoomIn->setEnabled(Zoom() < TQRPageView::MaxZoom);
    m_zoomOut->setEnabled(Zoom() > TQRPageView::MinZoom);
    m_zoomLabel->setText(ZoomText());
}

void TQRPreview::Print()
{
    QRPrintPages(m_pages, m_options);
}

void TQRPreview::SavePdf()
{
    QRSavePagesAsPdf(m_pages, m_options);
}

bool TQRPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The scroll area has its new size by the time this event arrives. The event is passed on
    // below, so the area still handles it itself.
    if (watched == m_scroll && event->type() == QEvent::Resize) {
        ApplyZoomMode();
        UpdateControls();
    }
    return QDialog::eventFilter(watched, event);
}

void TQRPreview::keyPressEvent(QKeyEvent* event)
{
    // Plain Home and End arrive here when the focused child leaves them unused. Other keys go to
    // QDialog, where Escape closes the window.
    switch (event->key()) {
    case Qt::Key_Home:
        First();
        return;
    case Qt::Key_End:
        Last();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
