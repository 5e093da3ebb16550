/*
 * Builds a rich-text window around a QTextEdit and keeps its strip, ruler and status bar in step
 * with the text. Data runs two ways: caret and selection moves go through SelectionChange, which
 * loads the controls from the text, while buttons, boxes and markers write formats into the text.
 * FSyncing is set during the first direction, and the strip's format handlers return while it is
 * set, so showing a value does not apply it. Indents are whole points on the ruler and pixels in
 * the document. Everything is created before FormCreate runs, because SelectionChange touches
 * nearly all of the widgets.
 */
#include "editors/rtfeditor.h"

#include "design/panelmanager.h"
#include "design/speedbutton.h"
#include "editors/rtfruler.h"
#include "platform/components/application.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/glyphs.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Room a bullet needs in front of its paragraph.
constexpr double BulletRoom = 20;

// 96 pixels against 72 points to the inch: an indent of 18 points is a margin of 24 pixels in the
// document.
constexpr double PixelsPerPoint = 4.0 / 3.0;
constexpr double PointsPerPixel = 0.75;

// Cuts toward zero for either sign: 9.9 gives 9 and -9.9 gives -9. An indent of 7 points is kept
// as 9.333 pixels and may come back a hair under 7, which a bare trunc would turn into 6.
int Trunc(double value)
{
    // Pixels from points are exact thirds; a hair of slack keeps them from falling below.
    return int(std::trunc(value + (value >= 0 ? 1e-9 : -1e-9)));
}

// The gutter lives in the root frame, so the text keeps clear of the editor's edges.
void SetGutter(QTextDocument& document)
{
    // The gutter must not become a step the user can undo. Switching undo off also clears the undo
    // stack, so this belongs to a document nobody has edited yet.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    format.setLeftMargin(TfrmRTFEdit::Gutter);
    format.setRightMargin(TfrmRTFEdit::Gutter);
    format.setTopMargin(0);
    format.setBottomMargin(0);
    document.rootFrame()->setFrameFormat(format);
    document.setUndoRedoEnabled(undo);
}

} // namespace

TfrmRTFEdit::TfrmRTFEdit(TComponent* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmRTFEdit"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    resize(703, 443);
    QFont formFont(QStringLiteral("Arial"));
    formFont.setPointSize(8);
    setFont(formFont);
    setWindowIcon(GlyphIcon(QStringLiteral("TQRRICHTEXT")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenus();
    layout->setMenuBar(MainMenu);

    PanelManager1 = new TPanelManager(this);
    PanelManager1->setObjectName(QStringLiteral("PanelManager1"));
    layout->addWidget(PanelManager1);
    // Needs PanelManager1, on which the strip's panels are created.
    BuildStrip();

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setFont(formFont);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Editor->setAcceptRichText(true);
    // The room at the sides comes from the root frame alone. Qt's default document margin would
    // add to it and push the text away from the ruler's zero, which is reckoned from Gutter.
    Editor->document()->setDocumentMargin(0);
    SetGutter(*Editor->document());
    // Setting up the gutter does not count as an edit by the user.
    Editor->document()->setModified(false);
    layout->addWidget(Editor, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setFixedHeight(27);
    btnOk = new QPushButton(GlyphIcon(QStringLiteral("BBOK")), QStringLiteral("OK"), Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(2, 1, 75, 25);
    btnOk->setDefault(false);
    btnCancel =
        new QPushButton(GlyphIcon(QStringLiteral("BBABORT")), QStringLiteral("Cancel"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(77, 1, 75, 25);
    connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    layout->addWidget(Panel1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    auto addPanel = [this](const char* name, int width, Qt::Alignment alignment) {
        auto* label = new QLabel(StatusBar);
        label->setObjectName(QLatin1String(name));
        label->setFixedWidth(width);
        label->setAlignment(alignment | Qt::AlignVCenter);
        StatusBar->addWidget(label);
        return label;
    };
    StatusPosition = addPanel("StatusPosition", 120, Qt::AlignLeft);
    StatusModified = addPanel("StatusModified", 60, Qt::AlignHCenter);
    StatusSpare = addPanel("StatusSpare", 50, Qt::AlignLeft);
    layout->addWidget(StatusBar);

    // These are signals of the editor, not of its document, so they keep working after SetRichText
    // puts in another document. They are connected once all the widgets their handlers use exist.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::textChanged, this, [this] { RichEditChange(); });
    connect(Editor, &QTextEdit::undoAvailable, this, [this] { RichEditChange(); });
    FormCreate();
}

void TfrmRTFEdit::BuildMenus()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // Makes one menu action and ties it to a handler. An empty key sequence leaves the item
    // without a shortcut. Shortcuts work across the whole window by default, which is what the
    // File items keep.
    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& shortcut, const QString& hint, auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        action->setStatusTip(hint);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    FileOpenItem = item(file, "FileOpenItem", QStringLiteral("&Open..."), QKeySequence("Ctrl+O"),
                        QStringLiteral("Open an existing file"), [this] { FileOpen(); });
    FileSaveItem = item(file, "FileSaveItem", QStringLiteral("&Save"), QKeySequence("Ctrl+S"),
                        QStringLiteral("Save current file"), [this] { FileSave(); });
    FileSaveAsItem =
        item(file, "FileSaveAsItem", QStringLiteral("Save &As..."), QKeySequence(),
             QStringLiteral("Save current file under a new name"), [this] { FileSaveAs(); });
    QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    EditUndoItem = item(edit, "EditUndoItem", QStringLiteral("&Undo"), QKeySequence("Ctrl+Z"),
                        QStringLiteral("Undo the last action"), [this] { EditUndo(); });
    edit->addSeparator();
    EditCutItem = item(edit, "EditCutItem", QStringLiteral("Cu&t"), QKeySequence("Ctrl+X"),
                       QStringLiteral("Delete selected item"), [this] { EditCut(); });
    EditCopyItem = item(edit, "EditCopyItem", QStringLiteral("&Copy"), QKeySequence("Ctrl+C"),
                        QStringLiteral("Copy selected item to clipboard"), [this] { EditCopy(); });
    EditPasteItem = item(edit, "EditPasteItem", QStringLiteral("&Paste"), QKeySequence("Ctrl+V"),
                         QStringLiteral("Paste contents of clipboard"), [this] { EditPaste(); });
    edit->addSeparator();
    miEditFont = item(edit, "miEditFont", QStringLiteral("&Font..."), QKeySequence(), QString(),
                      [this] { SelectFont(); });
    // The editor has these keys of its own; the items show them and serve the mouse.
    for (QAction* action : {EditUndoItem, EditCutItem, EditCopyItem, EditPasteItem})
        action->setShortcutContext(Qt::WidgetShortcut);
}

TSpeedButton* TfrmRTFEdit::AddStripButton(const char* name, const QString& glyph, int left,
                                          const QString& hint)
{
    auto* button = new TSpeedButton(this, MPanel1);
    button->SetName(QLatin1String(name));
    button->SetFlat(true);
    button->SetGlyph(GlyphIcon(glyph));
    button->SetBounds(left, 2, 20, 20);
    button->setToolTip(hint);
    // A click leaves the focus in the editor, so the user can go on typing with the format just
    // chosen.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Places are fixed pixels on a panel 690 wide. Buttons are 20 wide, so those at 2 and 22 touch,
// while the next at 49 leaves a gap of 7 that sets the groups apart. MPanel1 comes first because
// AddStripButton parents its buttons to it.
void TfrmRTFEdit::BuildStrip()
{
    MPanel1 = new TMPanel(PanelManager1);
    MPanel1->setObjectName(QStringLiteral("MPanel1"));
    MPanel1->SetTabCaption(QStringLiteral("Speedmenu"));
    MPanel1->setGeometry(0, 0, 690, 25);
    SpeedButton1 =
        AddStripButton("SpeedButton1", QStringLiteral("BOPEN"), 2, QStringLiteral("Open"));
    SpeedButton2 =
        AddStripButton("SpeedButton2", QStringLiteral("BSAVEAS"), 22, QStringLiteral("Save as"));
    UndoButton =
        AddStripButton("UndoButton", QStringLiteral("RTF_UNDO"), 49, QStringLiteral("Undo"));
    CutButton = AddStripButton("CutButton", QStringLiteral("BCUT"), 69, QStringLiteral("Cut"));
    CopyButton = AddStripButton("CopyButton", QStringLiteral("BCOPY"), 89, QStringLiteral("Copy"));
    PasteButton =
        AddStripButton("PasteButton", QStringLiteral("BPASTE"), 109, QStringLiteral("Paste"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { FileOpen(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { FileSaveAs(); });
    connect(UndoButton, &QToolButton::clicked, this, [this] { EditUndo(); });
    connect(CutButton, &QToolButton::clicked, this, [this] { EditCut(); });
    connect(CopyButton, &QToolButton::clicked, this, [this] { EditCopy(); });
    connect(PasteButton, &QToolButton::clicked, this, [this] { EditPaste(); });

    FontName = new QComboBox(MPanel1);
    FontName->setObjectName(QStringLiteral("FontName"));
    // Being editable lets the box show a family that is not in its list, as SelectionChange does;
    // NoInsert keeps typed names from being added to the list.
    FontName->setEditable(true);
    FontName->setInsertPolicy(QComboBox::NoInsert);
    FontName->setGeometry(140, 1, 145, 22);
    FontName->setToolTip(QStringLiteral("Font Name"));
    FontName->setStatusTip(QStringLiteral("Select font name"));
    // The activated signal comes from the user's choice alone, not from setCurrentIndex. The
    // valueChanged signal of the size box below also fires when code sets the value, hence the
    // blocker in SelectionChange.
    connect(FontName, &QComboBox::activated, this, [this](int index) { FontNameChange(index); });
    FontSize = new QSpinBox(MPanel1);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setRange(1, 1638);
    FontSize->setGeometry(288, 1, 49, 22);
    connect(FontSize, &QSpinBox::valueChanged, this, [this] { FontSizeChange(); });

    // Bold, italic, underline and bullets each have a group to themselves that may be all up,
    // which makes them on/off switches. The three alignment buttons share group 4, which may not
    // be all up, so one of them stays down.
    auto toggle = [this](const char* name, const QString& glyph, int left, const QString& hint,
                         int group, bool allowAllUp) {
        TSpeedButton* button = AddStripButton(name, glyph, left, hint);
        button->SetGroupIndex(group);
        button->SetAllowAllUp(allowAllUp);
        return button;
    };
    BoldButton =
        toggle("BoldButton", QStringLiteral("KEL_FONTB"), 339, QStringLiteral("Bold"), 1, true);
    ItalicButton =
        toggle("ItalicButton", QStringLiteral("KEL_FONTI"), 359, QStringLiteral("Italic"), 2, true);
    UnderlineButton = toggle("UnderlineButton", QStringLiteral("KEL_FONTU"), 379,
                             QStringLiteral("Underline"), 3, true);
    LeftAlign = toggle("LeftAlign", QStringLiteral("KEL_ALIGNL"), 404, QStringLiteral("Align left"),
                       4, false);
    LeftAlign->SetTag(0);
    CenterAlign = toggle("CenterAlign", QStringLiteral("KEL_ALIGNC"), 424, QStringLiteral("Center"),
                         4, false);
    CenterAlign->SetTag(2);
    RightAlign = toggle("RightAlign", QStringLiteral("KEL_ALIGNR"), 444,
                        QStringLiteral("Align right"), 4, false);
    RightAlign->SetTag(1);
    BulletsButton = toggle("BulletsButton", QStringLiteral("RTF_BULLETS"), 469,
                           QStringLiteral("Bullets"), 5, true);
    connect(BoldButton, &QToolButton::clicked, this, [this] { BoldButtonClick(); });
    connect(ItalicButton, &QToolButton::clicked, this, [this] { ItalicButtonClick(); });
    connect(UnderlineButton, &QToolButton::clicked, this, [this] { UnderlineButtonClick(); });
    for (TSpeedButton* button : {LeftAlign, CenterAlign, RightAlign})
        connect(button, &QToolButton::clicked, this, [this, button] { AlignButtonClick(button); });
    connect(BulletsButton, &QToolButton::clicked, this, [this] { BulletsButtonClick(); });

    MPanel2 = new TMPanel(PanelManager1);
    MPanel2->setObjectName(QStringLiteral("MPanel2"));
    MPanel2->SetTabCaption(QStringLiteral("Ruler"));
    MPanel2->setGeometry(0, 25, 690, 28);
    Ruler = new TRuler(MPanel2);
    Ruler->setObjectName(QStringLiteral("Ruler"));
    Ruler->setGeometry(0, 1, MPanel2->width(), 26);
    Ruler->SetOrigin(Gutter);
    // RulerResize uses RulerLine, which is created just below, so the ruler must not change size
    // in between.
    Ruler->OnResize = [this] { RulerResize(); };
    RulerLine = new QFrame(Ruler);
    RulerLine->setObjectName(QStringLiteral("RulerLine"));
    RulerLine->setFrameShape(QFrame::HLine);
    RulerLine->setFrameShadow(QFrame::Sunken);
    RulerLine->setGeometry(4, 12, 100, 2);
    FirstInd = new TRulerMarker(TRulerMarker::PointDown, Ruler);
    FirstInd->setObjectName(QStringLiteral("FirstInd"));
    FirstInd->setGeometry(2, 2, 10, 9);
    LeftInd = new TRulerMarker(TRulerMarker::PointUp, Ruler);
    LeftInd->setObjectName(QStringLiteral("LeftInd"));
    LeftInd->setGeometry(2, 12, 10, 11);
    RightInd = new TRulerMarker(TRulerMarker::PointUp, Ruler);
    RightInd->setObjectName(QStringLiteral("RightInd"));
    RightInd->setGeometry(100, 14, 9, 12);
    // Pressing and dragging are the same for all three markers and move just the marker. The
    // paragraph is written on release, by a handler of its own for each marker, so one drag makes
    // one change to the text.
    for (TRulerMarker* marker : {FirstInd, LeftInd, RightInd}) {
        marker->OnMouseDown = [this](TRulerMarker& m, int x) { RulerItemMouseDown(m, x); };
        marker->OnMouseMove = [this](TRulerMarker& m, int x) { RulerItemMouseMove(m, x); };
    }
    FirstInd->OnMouseUp = [this](TRulerMarker&) { FirstIndMouseUp(); };
    LeftInd->OnMouseUp = [this](TRulerMarker&) { LeftIndMouseUp(); };
    RightInd->OnMouseUp = [this](TRulerMarker&) { RightIndMouseUp(); };
    PanelManager1->ArrangePanels();
}

// ---- Life cycle

void TfrmRTFEdit::FormCreate()
{
    FProgramDir = QCoreApplication::applicationDirPath() + u'/';
    SetDocName(UntitledName());
    // Comes before SelectionChange, which looks the current family up in this list.
    FillFontNames();
    BuildRuler();
    SelectionChange();
}

// Runs at each show event: the status is read afresh and the focus goes to the text rather than to
// a box on the strip.
void TfrmRTFEdit::FormShow()
{
    ShowCaretPosition();
    RichEditChange();
    Editor->setFocus();
}

void TfrmRTFEdit::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    FormShow();
}

void TfrmRTFEdit::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    FormResize();
}

void TfrmRTFEdit::FormResize()
{
    PanelManager1->ArrangePanels();
    if (Ruler && MPanel2)
        Ruler->setGeometry(0, 1, MPanel2->width(), 26);
    // The right marker is placed from the ruler's right end, so a new width moves it. Wrapping may
    // change too, and with it the line and column shown.
    SelectionChange();
}

void TfrmRTFEdit::FillFontNames()
{
    QStringList names;
    // Cutting names to 32 characters can make two families equal, so duplicates are removed after
    // the cut.
    for (const QString& family : QFontDatabase::families())
        names << family.left(32);
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    // Adding items to an empty box makes the first one current; no signal of that gets out.
    const QSignalBlocker block(FontName);
    FontName->addItems(names);
}

void TfrmRTFEdit::BuildRuler()
{
    RulerResize();
}

void TfrmRTFEdit::SetDocName(const QString& name)
{
    FDocName = name;
    const QString title = Application ? Application->Title() : QCoreApplication::applicationName();
    // Both values go into one arg call, which fills the two places in a single pass, so a file
    // name containing %2 is left as it is. The path is dropped: /memos/a.rtf shows as a.rtf
    // followed by the title.
    SetCaption(QStringLiteral("%1 - %2").arg(QFileInfo(name).fileName(), title));
}

QString TfrmRTFEdit::SetRichText(const QString& source, const QFont& defaultFont)
{
    TRtfReadOptions options;
    options.defaultFont = defaultFont;
    TRtfReadResult result = ReadRichText(source, options);
    // From here the raw pointer is the only hold on the document until it gets its parent on the
    // next line.
    QTextDocument* document = result.document.release();
    // Owned by the editor, which frees it when the next document takes its place.
    document->setParent(Editor);
    // The gutter is part of the document, not of the editor, so each new document needs it again.
    SetGutter(*document);
    Editor->setDocument(document);
    document->setDefaultFont(defaultFont);
    // After the last change made while loading, so the user can neither undo the load nor see the
    // new text as modified.
    document->clearUndoRedoStacks();
    document->setModified(false);
    Editor->moveCursor(QTextCursor::Start);
    // Called by hand because the caret may already stand at the start, and then no signal would
    // refresh the strip, the ruler and the status.
    SelectionChange();
    RichEditChange();
    return result.error;
}

QString TfrmRTFEdit::RichText() const
{
    return WriteRtf(*Editor->document());
}

// ---- Status

void TfrmRTFEdit::ShowCaretPosition()
{
    const QTextCursor cursor = Editor->textCursor();
    const int start = cursor.selectionStart();
    const QTextDocument* document = Editor->document();
    const QTextBlock block = document->findBlock(start);
    int line = 0;
    // A paragraph that has no laid-out lines yet still counts as one.
    for (QTextBlock b = document->begin(); b.isValid() && b != block; b = b.next())
        line += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    int lineStart = block.position();
    // Without laid-out lines the column is counted from the start of the paragraph.
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine textLine = layout->lineForTextPosition(start - block.position());
        if (textLine.isValid()) {
            line += textLine.lineNumber();
            lineStart += textLine.textStart();
        }
    }
    StatusPosition->setText(
        QString::asprintf("Line: %3d   Col: %3d", line + 1, start - lineStart + 1));
    // Cut and copy are switched here because each selection change ends in this method.
    const bool selected = cursor.hasSelection();
    CopyButton->setEnabled(selected);
    EditCopyItem->setEnabled(selected);
    CutButton->setEnabled(selected);
    EditCutItem->setEnabled(selected);
}

void TfrmRTFEdit::ShowModifiedState(bool modified)
{
    StatusModified->setText(modified ? QStringLiteral("Modified") : QString());
}

void TfrmRTFEdit::RichEditChange()
{
    // Both states are asked of the document rather than tracked, so undoing back to the unmodified
    // text also clears the label.
    ShowModifiedState(Editor->document()->isModified());
    const bool canUndo = Editor->document()->isUndoAvailable();
    UndoButton->setEnabled(canUndo);
    EditUndoItem->setEnabled(canUndo);
}

// ---- Strip and ruler from the selection

QFont TfrmRTFEdit::CurrentFont() const
{
    // The character format holds just what was set on the text; the document's default font fills
    // in the rest. Without that, unformatted text would show the application's font on the strip.
    return Editor->currentCharFormat().font().resolve(Editor->document()->defaultFont());
}

// Here first is measured from the text edge and left from first, so a hanging indent gives a
// positive left. A margin of 48 pixels with a text indent of -24 gives first = 18 and left = 36 -
// 18 = 18. SetParagraphIndents takes the same three values back.
void TfrmRTFEdit::ParagraphIndents(int& first, int& left, int& right) const
{
    const QTextBlockFormat format = Editor->textCursor().blockFormat();
    first = Trunc((format.leftMargin() + format.textIndent()) * PointsPerPixel);
    left = Trunc(format.leftMargin() * PointsPerPixel) - first;
    right = Trunc(format.rightMargin() * PointsPerPixel);
}

void TfrmRTFEdit::SelectionChange()
{
    // The editor does not exist yet while the menus and the strip are being built.
    if (!Editor)
        return;
    FSyncing = true;
    // Clears the flag on leaving the method by whatever way; left set, it would make the strip's
    // format handlers ignore the user.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FSyncing};

    int first = 0, left = 0, right = 0;
    ParagraphIndents(first, left, right);
    const int width = RulerWidth();
    // Each marker sits 4 pixels left of its indent, shifted by the gutter. An indent of 0 puts it
    // at 2, one of 18 points at 24 - 4 + 6 = 26.
    FirstInd->move(Trunc(first * PixelsPerPoint) - 4 + Gutter, FirstInd->y());
    LeftInd->move(Trunc((left + first) * PixelsPerPoint) - 4 + Gutter, LeftInd->y());
    // Measured from the right end, with 6 points always added. On a ruler 690 wide, an indent of 0
    // gives 684 - 8 = 676, the same place MoveMarker allows as its highest.
    RightInd->move((width - Gutter) - Trunc((right + 6) * PixelsPerPoint), RightInd->y());

    const QFont font = CurrentFont();
    BoldButton->SetDown(font.bold());
    ItalicButton->SetDown(font.italic());
    UnderlineButton->SetDown(font.underline());
    // A decimal list leaves the button up; a list of another style shows it down.
    const QTextList* list = Editor->textCursor().currentList();
    BulletsButton->SetDown(list && list->format().style() != QTextListFormat::ListDecimal);

    {
        // A font set in pixels has no point size, so 16 pixels show as 12. Fractions are rounded
        // for display, 10.5 to 11, and the blocked signal keeps that rounded size from being
        // written to the text.
        const QSignalBlocker blockSize(FontSize);
        FontSize->setValue(
            int(std::lround(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75)));
    }
    {
        const QSignalBlocker blockName(FontName);
        const QString family = font.families().value(0, font.family());
        // A family missing from the list gives index -1, which selects nothing. The edit text is
        // set afterwards because changing the index replaces it.
        FontName->setCurrentIndex(FontName->findText(family, Qt::MatchFixedString));
        FontName->setEditText(family);
    }

    // The mask drops the vertical flags. Justified text has no button of its own and shows as
    // left.
    const Qt::Alignment alignment =
        Editor->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        CenterAlign->SetDown(true);
    else if (alignment & Qt::AlignRight)
        RightAlign->SetDown(true);
    else
        LeftAlign->SetDown(true);
    ShowCaretPosition();
}

int TfrmRTFEdit::RulerWidth() const
{
    return Ruler->width();
}

void TfrmRTFEdit::RulerResize()
{
    // Keeps the same gap on the right as on the left: at x = 4 on a ruler 690 wide the line is 682
    // long.
    RulerLine->resize(Ruler->width() - 2 * RulerLine->x(), RulerLine->height());
}

// ---- Formatting

void TfrmRTFEdit::ChangeCurrentAttributes(const QTextCharFormat& format)
{
    // Merging touches just the properties the format carries, so making a mixed selection bold
    // leaves its sizes and families as they were. The handlers below therefore set nothing but
    // what they change.
    Editor->mergeCurrentCharFormat(format);
}

void TfrmRTFEdit::BoldButtonClick()
{
    if (FSyncing)
        return;
    QTextCharFormat format;
    // Down is read as the state wanted after the click, so the button and not the text decides: a
    // partly bold selection becomes all bold or all normal.
    format.setFontWeight(BoldButton->Down() ? QFont::Bold : QFont::Normal);
    ChangeCurrentAttributes(format);
}

void TfrmRTFEdit::ItalicButtonClick()
{
    if (FSyncing)
        return;
    QTextCharFormat format;
    format.setFontItalic(ItalicButton->Down());
    ChangeCurrentAttributes(format);
}

void TfrmRTFEdit::UnderlineButtonClick()
{
    if (FSyncing)
        return;
    QTextCharFormat format;
    format.setFontUnderline(UnderlineButton->Down());
    ChangeCurrentAttributes(format);
}

void TfrmRTFEdit::FontNameChange(int index)
{
    // Index -1 means no item, so there is no name to apply.
    if (FSyncing || index < 0)
        return;
    QTextCharFormat format;
    format.setFontFamilies({FontName->itemText(index)});
    ChangeCurrentAttributes(format);
}

void TfrmRTFEdit::FontSizeChange()
{
    if (FSyncing)
        return;
    QTextCharFormat format;
    format.setFontPointSize(FontSize->value());
    ChangeCurrentAttributes(format);
}

void TfrmRTFEdit::AlignButtonClick(TSpeedButton* sender)
{
    if (FSyncing)
        return;
    // The tags are given in BuildStrip and do not follow the order on the strip: 0 is left, 2
    // centre and 1 right. Left has no case of its own and takes the default.
    switch (sender->Tag()) {
    case 1:
        Editor->setAlignment(Qt::AlignRight);
        break;
    case 2:
        Editor->setAlignment(Qt::AlignHCenter);
        break;
    default:
        Editor->setAlignment(Qt::AlignLeft);
    }
}

void TfrmRTFEdit::BulletsButtonClick()
{
    if (FSyncing)
        return;
    QTextCursor cursor = Editor->textCursor();
    // The list, the indent and the room for the bullet are one step for undo.
    cursor.beginEditBlock();
    if (BulletsButton->Down()) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        // With a list indent of 0 the left margin alone places the paragraph, so the ruler's
        // markers agree with what is seen. The default of 1 would shift it further.
        list.setIndent(0);
        cursor.createList(list);
    } else {
        const QTextDocument* document = Editor->document();
        // The paragraphs holding the two ends of the selection are both included; with nothing
        // selected they are the same one, and the loop runs once.
        const QTextBlock last = document->findBlock(cursor.selectionEnd());
        for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
             block = block.next()) {
            if (QTextList* list = block.textList())
                list->remove(block);
            if (block == last)
                break;
        }
        // Taking a paragraph out of a list can leave the list's indent on it, so that is set back
        // to 0. The left margin stays, including room that was added for a bullet.
        QTextBlockFormat plain;
        plain.setIndent(0);
        cursor.mergeBlockFormat(plain);
    }
    // A bullet stands in front of the text: paragraphs without room for it get some.
    if (BulletsButton->Down() && cursor.blockFormat().leftMargin() < BulletRoom) {
        // A margin of 12 pixels becomes 20, which the ruler shows as 15 points; one of 48 is left
        // alone.
        QTextBlockFormat room;
        room.setLeftMargin(BulletRoom);
        room.setTextIndent(0);
        cursor.mergeBlockFormat(room);
    }
    cursor.endEditBlock();
    // A change of paragraph format need not move the caret, so the ruler and the button are
    // refreshed by hand.
    SelectionChange();
}

void TfrmRTFEdit::SelectFont()
{
    // Cancelling the dialog gives no font: the text stays as it is, and just the focus goes back
    // to the editor.
    const std::optional<QFont> font = FontDialog(CurrentFont());
    if (font) {
        QTextCharFormat format;
        format.setFontFamilies({font->families().value(0, font->family())});
        // A font sized in pixels reports -1 here; the text then keeps its size.
        if (font->pointSizeF() > 0)
            format.setFontPointSize(font->pointSizeF());
        format.setFontWeight(font->bold() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(font->italic());
        format.setFontUnderline(font->underline());
        format.setFontStrikeOut(font->strikeOut());
        ChangeCurrentAttributes(format);
    }
    Editor->setFocus();
}

// ---- Ruler dragging

void TfrmRTFEdit::MoveMarker(TRulerMarker& marker, int x)
{
    // Markers stay on the ruler, and no indent goes below zero.
    const int lowest = Gutter - 4;
    // The right marker may go as far as an indent of 0 puts it; the other two stop where their
    // full width still fits before the gutter.
    const int highest = &marker == RightInd ? RulerWidth() - Gutter - Trunc(6 * PixelsPerPoint)
                                            : RulerWidth() - Gutter - marker.width();
    // The x passed in counts from the marker's own left edge, so the marker's place is added to
    // get the place on the ruler: a marker at 26 pressed at 12 goes to 26 + 12 - 5 = 33. The inner
    // max is for a ruler too narrow for its limits, as std::clamp is undefined when the upper
    // bound is below the lower.
    marker.move(std::clamp(marker.x() + x - FDragOffset, lowest, std::max(lowest, highest)),
                marker.y());
}

void TfrmRTFEdit::RulerItemMouseDown(TRulerMarker& marker, int x)
{
    // Half the width, 5 for the two left markers, centres the marker under the pointer. It must be
    // set before MoveMarker, which subtracts it, and the release handlers of those two markers add
    // it back.
    FDragOffset = marker.width() / 2;
    MoveMarker(marker, x);
    FDragActive = true;
}

void TfrmRTFEdit::RulerItemMouseMove(TRulerMarker& marker, int x)
{
    // Movement without a press on a marker leaves it where it is.
    if (FDragActive)
        MoveMarker(marker, x);
}

void TfrmRTFEdit::SetParagraphIndents(int first, int left, int right)
{
    // The order matters: left is limited by the first just corrected, so that their sum, the left
    // margin, cannot fall below 0. With first = 10 and left = -15, left becomes -10 and the margin
    // 0.
    first = std::max(0, first);
    left = std::max(-first, left);
    right = std::max(0, right);
    QTextBlockFormat format;
    format.setLeftMargin((first + left) * PixelsPerPoint);
    // The text indent is relative to the margin: first = 18 and left = 18 give a margin of 48 and
    // an indent of 24 - 48 = -24.
    format.setTextIndent(first * PixelsPerPoint - (first + left) * PixelsPerPoint);
    format.setRightMargin(right * PixelsPerPoint);
    // The cursor is a copy, but merging through it changes the document, in all the selected
    // paragraphs. Alignment and other properties not set here survive.
    Editor->textCursor().mergeBlockFormat(format);
}

void TfrmRTFEdit::FirstIndMouseUp()
{
    FDragActive = false;
    int first = 0, left = 0, right = 0;
    ParagraphIndents(first, left, right);
    // Turns the place set in SelectionChange back into points: 26 + 5 - 6 = 25 pixels make 18.75,
    // cut to 18. Half the width is one more than the 4 taken off there, and that pixel makes up
    // for the fraction cut when placing.
    first = Trunc((FirstInd->x() + FDragOffset - Gutter) * PointsPerPixel);
    // The left indent is relative to the first, so it is worked out anew from its own marker;
    // otherwise moving the first line would drag the rest of the paragraph along.
    left = Trunc((LeftInd->x() + FDragOffset - Gutter) * PointsPerPixel) - first;
    SetParagraphIndents(first, left, right);
    // Puts the markers back from the stored indents, so they snap to whole points.
    SelectionChange();
}

void TfrmRTFEdit::LeftIndMouseUp()
{
    FDragActive = false;
    int first = 0, left = 0, right = 0;
    ParagraphIndents(first, left, right);
    // The first indent stays as the paragraph has it. With first = 18 and the marker at 50, 49
    // pixels make 36 points and left becomes 18.
    left = Trunc((LeftInd->x() + FDragOffset - Gutter) * PointsPerPixel) - first;
    SetParagraphIndents(first, left, right);
    SelectionChange();
}

// Rounds where the other two cut, because the marker's place was itself cut when it was set. An
// indent of 1 point stands 9 pixels from the end, 7 * 4 / 3 being 9.33; 9 * 0.75 is 6.75, which
// rounds to 7 and gives 1 again, while cutting would give 0.
void TfrmRTFEdit::RightIndMouseUp()
{
    FDragActive = false;
    int first = 0, left = 0, right = 0;
    ParagraphIndents(first, left, right);
    // The inverse of where SelectionChange puts the marker, so a click moves nothing.
    right = int(std::lround((RulerWidth() - Gutter - RightInd->x()) * PointsPerPixel)) - 6;
    SetParagraphIndents(first, left, right);
    SelectionChange();
}
