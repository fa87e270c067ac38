/*
 * Runs a CSV import in one dialog: the file is read into a plan, the plan is previewed, unknown
 * values are answered, the rows are sent and the results replace the preview. ImportController
 * holds the stage, plan and results; the dialog reads them from there, and redraw derives what is
 * visible and enabled. The constructor starts prepare, the Import button starts runImport, and an
 * answer in a choice box goes to the controller and refreshes the preview. runCsvImport wraps it
 * all, from choosing the file to telling whether something was written.
 */
#include "ui/widgets/csv_import_dialog.h"

#include "domain/clients/client_form_rules.h"
#include "domain/import/import_texts.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/navigation/pane_host.h"
#include "ui/widgets/dialog_finished.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

OpenFileRequest csvOpenRequest() {
    return OpenFileRequest{ImportTexts::dialogTitle(),
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                           ImportTexts::fileFilter(), QStringLiteral("importCsvFileDialog")};
}

QString problemsText(const QList<CellProblem>& problems) {
    QStringList parts;
    // A problem with no column name shows its bare message, the others name the column. Two
    // problems give two lines, none gives an empty text.
    for (const CellProblem& problem : problems)
        parts.append(problem.column.isEmpty() ? problem.message : ImportTexts::cellProblem(problem.column, problem.message));
    return parts.join(QLatin1Char('\n'));
}

QString actionText(ImportAction action) {
    switch (action) {
    case ImportAction::create:
        return ImportTexts::actionCreate();
    case ImportAction::updateById:
        return ImportTexts::actionUpdateById();
    case ImportAction::updateByName:
        return ImportTexts::actionUpdateByName();
    case ImportAction::skipIdentical:
        return ImportTexts::actionSkip();
    case ImportAction::invalid:
        break;
    }
    return ImportTexts::actionInvalid();
}

QString outcomeText(const ImportRowResult& result) {
    switch (result.outcome) {
    case ImportRowResult::Outcome::written:
        return ImportTexts::written();
    case ImportRowResult::Outcome::failed:
        return ImportTexts::failed(result.answer);
    case ImportRowResult::Outcome::partlyWritten: {
        QString text = ImportTexts::partlyWritten(result.missing.join(QStringLiteral(", ")));
        if (!result.answer.isEmpty())
            text += QStringLiteral(" — ") + ImportTexts::failed(result.answer);
        return text;
    }
    case ImportRowResult::Outcome::notSent:
        break;
    }
    return ImportTexts::notSent();
}

namespace {

// The text that can run over several lines must stay in the last column, as buildTable stretches
// that one.
QList<RecordColumn<ImportRow>> previewColumns() {
    return {
        {ImportTexts::rowHeading(), [](const ImportRow& row) { return QVariant(row.rowNumber); }},
        {ImportTexts::actionHeading(), [](const ImportRow& row) { return QVariant(actionText(row.action)); }},
        {ImportTexts::recordHeading(), [](const ImportRow& row) { return QVariant(row.label); }},
        {ImportTexts::problemsHeading(), [](const ImportRow& row) { return QVariant(problemsText(row.problems)); },
         nullptr, [](const ImportRow& row) { return problemsText(row.problems); }},
    };
}

QList<RecordColumn<ImportRowResult>> resultColumns() {
    return {
        {ImportTexts::rowHeading(), [](const ImportRowResult& row) { return QVariant(row.rowNumber); }},
        {ImportTexts::recordHeading(), [](const ImportRowResult& row) { return QVariant(row.label); }},
        {ImportTexts::outcomeHeading(), [](const ImportRowResult& row) { return QVariant(outcomeText(row)); },
         nullptr, [](const ImportRowResult& row) { return outcomeText(row); }},
    };
}

// The model must have its columns before this call: the last one is looked up here by columnCount.
QTableView* buildTable(QAbstractItemModel* model, const QString& name, const QString& accessibleName,
                       QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // An invalid row names each of its cells on a line of its own.
    table->setWordWrap(true);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // The call for the whole header comes first, or it would undo the Stretch of the last column.
    // With the preview's four columns, section 3 stretches and 0 to 2 fit their contents.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(model->columnCount() - 1, QHeaderView::Stretch);
    // Tab leaves the table for the next control instead of walking through the cells.
    table->setTabKeyNavigation(false);
    return table;
}

// Measuring every row of a 30,000-row file takes over a second, and the
// preview is measured again on every answer to an unknown value: the rows go
// back to one line, and only those that can need more (a row's problems, a
// write's failure) are measured.
template <typename Row, typename Tall>
void fitRowHeights(QTableView* table, const QList<Row>& rows, Tall isTall) {
    // The index in rows is used as the table's row, so rows must be the list just given to the
    // model, in the same order.
    table->verticalHeader()->reset();
    for (int row = 0; row < rows.size(); ++row)
        if (isTall(rows.at(row)))
            table->resizeRowToContents(row);
}

QLabel* plainLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // File names, headings and the server's answers come from outside.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds the whole dialog once, both tables included; later stages show, hide and fill parts of
// it. The controller is a child of the dialog and goes with it.
CsvImportDialog::CsvImportDialog(ApiService* api, ImportKind kind, const QString& path, QWidget* parent)
    : QDialog(parent), m_controller(new ImportController(api, kind, this)) {
    setObjectName(QStringLiteral("csvImportDialog"));
    setWindowTitle(ImportTexts::dialogTitle());
    setWindowModality(Qt::WindowModal);
    resize(860, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto* title = new QLabel(ImportTexts::dialogTitle(), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    layout->addWidget(title);

    m_fileLabel = plainLabel(QStringLiteral("importFileName"), this);
    m_fileLabel->setText(QDir::toNativeSeparators(QFileInfo(path).fileName()));
    m_fileLabel->setProperty("tone", QStringLiteral("neutral"));
    layout->addWidget(m_fileLabel);

    m_summary = plainLabel(QStringLiteral("importSummary"), this);
    layout->addWidget(m_summary);
    m_ignored = plainLabel(QStringLiteral("importIgnoredColumns"), this);
    m_ignored->setProperty("tone", QStringLiteral("warning"));
    layout->addWidget(m_ignored);
    m_error = plainLabel(QStringLiteral("importError"), this);
    m_error->setProperty("tone", QStringLiteral("alert"));
    layout->addWidget(m_error);

    // Filled once the preview is there, only when the file has such values.
    m_unknownSection = new QFrame(this);
    m_unknownSection->setObjectName(QStringLiteral("importUnknownValues"));
    m_unknownSection->setProperty("box", QStringLiteral("warning"));
    auto* unknownLayout = new QVBoxLayout(m_unknownSection);
    unknownLayout->setContentsMargins(12, 8, 12, 8);
    unknownLayout->setSpacing(6);
    auto* unknownHeading = new QLabel(ImportTexts::unknownValuesHeading(), m_unknownSection);
    QFont headingFont = unknownHeading->font();
    headingFont.setBold(true);
    unknownHeading->setFont(headingFont);
    unknownLayout->addWidget(unknownHeading);
    // A file with many of them scrolls here rather than pushing the rows away.
    auto* unknownScroll = new QScrollArea(m_unknownSection);
    unknownScroll->setObjectName(QStringLiteral("importUnknownValuesScroll"));
    unknownScroll->setWidgetResizable(true);
    unknownScroll->setFrameShape(QFrame::NoFrame);
    unknownScroll->setFocusPolicy(Qt::NoFocus);
    unknownScroll->setProperty("viewSurface", QStringLiteral("transparent"));
    unknownScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box's tint shows through.
    unknownScroll->viewport()->setAutoFillBackground(false);
    auto* unknownInner = new QWidget(unknownScroll);
    m_unknownGrid = new QGridLayout(unknownInner);
    m_unknownGrid->setContentsMargins(0, 0, 0, 0);
    m_unknownGrid->setHorizontalSpacing(12);
    m_unknownGrid->setVerticalSpacing(6);
    unknownScroll->setWidget(unknownInner);
    unknownInner->setAutoFillBackground(false); // setWidget turned it on
    unknownLayout->addWidget(unknownScroll);
    m_unknownSection->hide();
    layout->addWidget(m_unknownSection);

    // Both models come before their tables, since buildTable reads the column count.
    m_previewModel = new RecordTableModel<ImportRow>(previewColumns(), this);
    m_resultModel = new RecordTableModel<ImportRowResult>(resultColumns(), this);
    m_preview = buildTable(m_previewModel, QStringLiteral("importPreviewTable"), ImportTexts::previewTableName(), this);
    m_results = buildTable(m_resultModel, QStringLiteral("importResultTable"), ImportTexts::resultTableName(), this);
    m_tables = new QStackedWidget(this);
    // The first page added becomes the current one, so the preview shows until runImport switches
    // to the results.
    m_tables->addWidget(m_preview);
    m_tables->addWidget(m_results);
    layout->addWidget(m_tables, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("importProgress"));
    m_progress->setAccessibleName(ImportTexts::progress(0, 0));
    // The count beside the bar rather than on it: drawn on the bar's chunk it
    // is lost in the dark theme.
    m_progress->setTextVisible(false);
    m_progressText = plainLabel(QStringLiteral("importProgressText"), this);
    m_progressText->setWordWrap(false);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_progressText);
    layout->addLayout(progressRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(AppSharedLocalizations::cancel(), this);
    m_cancelButton->setObjectName(QStringLiteral("importCancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setProperty("variant", QStringLiteral("text"));
    // Goes to the overridden reject, as Escape and the window's close button do, so a running
    // import is handled the same way for all three.
    connect(m_cancelButton, &QPushButton::clicked, this, &CsvImportDialog::reject);
    buttons->addWidget(m_cancelButton);
    m_closeButton = new QPushButton(ImportTexts::closeButton(), this);
    m_closeButton->setObjectName(QStringLiteral("importCloseButton"));
    m_closeButton->setAutoDefault(false);
    m_closeButton->setProperty("variant", QStringLiteral("filled"));
    // accept bypasses that check; the button is shown only once the import has finished.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_closeButton);
    m_importButton = new QPushButton(ImportTexts::importButton(), this);
    m_importButton->setObjectName(QStringLiteral("importStartButton"));
    // None of the three buttons takes Enter, so Enter pressed in a choice box starts no import.
    m_importButton->setAutoDefault(false);
    m_importButton->setProperty("variant", QStringLiteral("filled"));
    connect(m_importButton, &QPushButton::clicked, this, [this] { m_tasks.start(runImport()); });
    buttons->addWidget(m_importButton);
    layout->addLayout(buttons);

    // Connected before prepare starts, so that a change it signals right away is drawn. redraw
    // comes in between to give the parts their state for the first stage.
    connect(m_controller, &ImportController::changed, this, &CsvImportDialog::redraw);
    connect(m_controller, &ImportController::progressed, this, &CsvImportDialog::showProgress);
    redraw();
    m_tasks.start(prepare(path));
}

CsvImportDialog::~CsvImportDialog() = default;

// A partly written row counts too: something of it has reached the server.
bool CsvImportDialog::wroteAnything() const {
    return m_controller->resultsWith(ImportRowResult::Outcome::written) +
               m_controller->resultsWith(ImportRowResult::Outcome::partlyWritten) >
           0;
}

// The path is taken by value, as the coroutine outlives the constructor that passes it. The steps
// after the wait have an order: buildUnknownValues adds to the grid without clearing it and so
// must run once per dialog, and redraw must come before the focus is chosen, which depends on the
// Import button being enabled.
QCoro::Task<> CsvImportDialog::prepare(QString path) {
    co_await m_tasks.guard(m_controller->prepareFile(path));
    buildUnknownValues();
    showPlan();
    redraw();
    auto* firstChoice = m_unknownSection->findChild<QComboBox*>();
    // Falls back in order: Import if it can be pressed, the first unknown value, and the table
    // when there is neither.
    if (m_importButton->isEnabled())
        m_importButton->setFocus();
    else if (firstChoice != nullptr)
        firstChoice->setFocus(); // nothing to send until an unknown value is answered
    else
        m_preview->setFocus();
}

void CsvImportDialog::showPlan() {
    // The rows stay where the user was looking when an answer plans them again.
    const int scrolled = m_preview->verticalScrollBar()->value();
    m_previewModel->setRecords(m_controller->plan().rows);
    fitRowHeights(m_preview, m_controller->plan().rows, [](const ImportRow& row) { return !row.problems.isEmpty(); });
    // Set last: the scroll bar clamps the value to its range, which depends on the rows and their
    // heights.
    m_preview->verticalScrollBar()->setValue(scrolled);
}

// Two label and choice pairs a line, in the file's order.
void CsvImportDialog::buildUnknownValues() {
    const QList<UnknownValue>& values = m_controller->plan().unknownValues;
    QWidget* previous = nullptr;
    for (int i = 0; i < values.size(); ++i) {
        const UnknownValue& value = values.at(i);
        const QString text = value.kind == UnknownValue::Kind::zone ? ImportTexts::unknownZoneLabel(value.text)
                                                                    : ImportTexts::unknownVisitLabel(value.text);
        auto* label = plainLabel(QStringLiteral("importUnknownLabel%1").arg(i), m_unknownGrid->parentWidget());
        label->setText(text);
        label->setWordWrap(false);
        QComboBox* box = unknownValueBox(value);
        box->setObjectName(QStringLiteral("importUnknownChoice%1").arg(i));
        box->setAccessibleName(text);
        label->setBuddy(box);
        m_unknownGrid->addWidget(label, i / 2, (i % 2) * 2);
        m_unknownGrid->addWidget(box, i / 2, (i % 2) * 2 + 1);
        // Reached by Tab before the rows they decide.
        if (previous != nullptr)
            QWidget::setTabOrder(previous, box);
        previous = box;
    }
    if (previous != nullptr)
        QWidget::setTabOrder(previous, m_preview);
    m_unknownGrid->setColumnStretch(1, 1);
    m_unknownGrid->setColumnStretch(3, 1);
    auto* scroll = m_unknownSection->findChild<QScrollArea*>(QStringLiteral("importUnknownValuesScroll"));
    // Up to three lines shown; more scroll.
    const int lines = std::min<int>((int(values.size()) + 1) / 2, 3);
    // Values are halved rounding up: 1 gives one line, 5 give (5 + 1) / 2 = 3, and 9 give 5, cut
    // to 3. With no values there is no box at position (0, 1) to measure, hence the test.
    if (lines > 0) {
        // The first choice's hint stands for the line height. At 24 pixels with the spacing of 6,
        // three lines give 3 * 24 + 2 * 6 = 84.
        const int line = m_unknownGrid->itemAtPosition(0, 1)->widget()->sizeHint().height();
        scroll->setFixedHeight(lines * line + (lines - 1) * m_unknownGrid->verticalSpacing());
    }
}

// "Choose…" (not answered), "Leave empty", then the records as the client
// form lists them; the live ones only, as a new answer cannot be one in the bin.
QComboBox* CsvImportDialog::unknownValueBox(const UnknownValue& value) {
    auto* box = new QComboBox(m_unknownGrid->parentWidget());
    // Must stay the first entry: index 0 is read below as no answer.
    box->addItem(ImportTexts::notChosen());
    // Carries a null string as its data, so choosing it passes an empty text to choose, which
    // counts as an answer, unlike the entry above.
    box->addItem(ImportTexts::leaveEmpty(), QString());
    if (value.kind == UnknownValue::Kind::zone) {
        for (const Zone& zone : m_controller->zones()) {
            if (!zone.isDeleted())
                box->addItem(zone.name, zone.zoneId);
        }
    } else {
        for (const VisitDefinition& visit : m_controller->visits()) {
            if (!visit.isDeleted())
                box->addItem(visitChoiceLabel(visit), visit.visitId);
        }
    }
    // Only the user moves it: arrows on the closed box as well as the list.
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, value](int index) {
        // The value is captured by copy, since the plan it came from may be rebuilt by these
        // calls. Index -1, for no current entry, is treated like the first entry. The signal is
        // connected after the entries are added, because adding the first one moves the index from
        // -1 to 0 and would emit it.
        if (index <= 0)
            m_controller->forget(value);
        else
            m_controller->choose(value, box->itemData(index).toString());
        showPlan();
    });
    return box;
}

void CsvImportDialog::showProgress(int done, int total) {
    // A range of 0 to 0 would make the bar a busy indicator, so with nothing to do it runs to 1.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    m_progressText->setText(ImportTexts::progress(done, total));
    m_progress->setAccessibleName(ImportTexts::progress(done, total));
}

QCoro::Task<> CsvImportDialog::runImport() {
    showProgress(0, m_controller->total());
    co_await m_tasks.guard(m_controller->run());
    // The results are filled and measured before their page is shown; redraw then reveals the
    // Close button, so the focus can go to it last.
    m_resultModel->setRecords(m_controller->results());
    fitRowHeights(m_results, m_controller->results(), [](const ImportRowResult& row) {
        return row.outcome == ImportRowResult::Outcome::failed ||
               row.outcome == ImportRowResult::Outcome::partlyWritten;
    });
    m_tables->setCurrentWidget(m_results);
    redraw();
    m_closeButton->setFocus();
}

void CsvImportDialog::reject() {
    // Writes go on to their end: stop after the one in flight, close after.
    if (m_controller->stage() == ImportController::Stage::running) {
        // The dialog stays open: runImport shows the results when run ends, and the user closes it
        // from there. In the other stages, preparing included, the dialog closes at once.
        m_controller->cancel();
        return;
    }
    QDialog::reject();
}

// Derives the visible and enabled state afresh from the controller, so it can be called in
// whatever stage and repeated calls change nothing more. It runs on the changed signal and
// directly after steps that fill the dialog.
void CsvImportDialog::redraw() {
    using Stage = ImportController::Stage;
    const Stage stage = m_controller->stage();
    const ImportPlan& plan = m_controller->plan();
    m_error->setText(m_controller->error());
    m_error->setVisible(!m_controller->error().isEmpty());
    m_ignored->setText(ImportTexts::ignoredColumns(plan.unknownColumns.join(QStringLiteral(", "))));
    m_ignored->setVisible(!plan.unknownColumns.isEmpty() && stage != Stage::empty);
    m_unknownSection->setVisible(!plan.unknownValues.isEmpty() && (stage == Stage::preview || stage == Stage::running));
    // During the run the answers stay readable but locked, as the rows being sent depend on them.
    m_unknownSection->setEnabled(stage == Stage::preview);
    if (stage == Stage::finished) {
        // In the full summary a partly written row is added to the failed ones: 5 written, 1
        // failed and 2 partly written are reported as 5 and 3. wroteAnything counts the same row
        // as a write.
        QString summary = m_controller->wasCancelled()
                              ? ImportTexts::cancelledSummary(
                                    m_controller->resultsWith(ImportRowResult::Outcome::written),
                                    m_controller->resultsWith(ImportRowResult::Outcome::notSent))
                              : ImportTexts::resultSummary(
                                    m_controller->resultsWith(ImportRowResult::Outcome::written),
                                    m_controller->resultsWith(ImportRowResult::Outcome::failed) +
                                        m_controller->resultsWith(ImportRowResult::Outcome::partlyWritten),
                                    m_controller->resultsWith(ImportRowResult::Outcome::notSent));
        if (m_controller->stoppedUnreachable())
            summary += QLatin1Char('\n') + ImportTexts::stoppedUnreachable();
        m_summary->setText(summary);
    } else if (stage == Stage::preview || stage == Stage::running) {
        m_summary->setText(ImportTexts::planSummary(plan.rowsWith(ImportAction::create),
                                                    plan.rowsWith(ImportAction::updateById) +
                                                        plan.rowsWith(ImportAction::updateByName),
                                                    plan.rowsWith(ImportAction::skipIdentical),
                                                    plan.rowsWith(ImportAction::invalid)));
    } else {
        m_summary->clear();
    }
    // An empty label left visible would still add the layout's spacing of 12.
    m_summary->setVisible(!m_summary->text().isEmpty());
    const bool running = stage == Stage::running;
    m_progress->setVisible(running || stage == Stage::finished || stage == Stage::preparing);
    m_progressText->setVisible(running || stage == Stage::finished);
    if (stage == Stage::preparing) {
        m_progress->setRange(0, 0); // busy
    } else if (m_progress->maximum() == 0) {
        // Ends the busy state. A range already set by showProgress has a maximum of at least 1 and
        // is left alone, so a redraw in mid-run does not reset the bar.
        m_progress->setRange(0, 1);
    }
    m_importButton->setVisible(stage != Stage::finished);
    m_importButton->setEnabled(stage == Stage::preview && plan.sendingRows() > 0);
    m_cancelButton->setVisible(stage != Stage::finished);
    m_cancelButton->setEnabled(!m_controller->isCancelling());
    m_closeButton->setVisible(stage == Stage::finished);
}

// The host is taken by reference, so it must last until the file is chosen. The answer is false
// when no file was chosen.
QCoro::Task<bool> runCsvImport(PaneHost& host, ApiService* api, ImportKind kind, QWidget* over) {
    const OpenFileRequest request = csvOpenRequest();
    const QString path = co_await host.chooseFileToOpen(over, request);
    if (path.isEmpty())
        co_return false;
    // The widget passed as over may be destroyed while the import is open and take the dialog with
    // it; the pointer then turns null and the answer is false.
    QPointer<CsvImportDialog> dialog = new CsvImportDialog(api, kind, path, over);
    dialog->open();
    co_await awaitFinished(dialog);
    const bool wrote = dialog && dialog->wroteAnything();
    if (dialog)
        dialog->deleteLater();
    co_return wrote;
}
