#include "dialogs/SettingsFm.h"

#include "dialogs/TouchStyle.h"

#include "base/AppError.h"
#include "base/Named.h"
#include "base/ScopeExit.h"
#include "sound/IShell.h"
#include "sound/OpenViewUrl.h"
#include "storage/LSUtils.h"
#include "storage/ValueText.h"
#include "ui_SettingsFm.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;

// The language choices in the order of the box: the system's, then each
// language by its code.
const char *const kLanguages[] = {"", "ru", "en"};

QString SegmentName(int ARow)
{
    return QStringLiteral("%1-%2").arg(ARow + 1).arg(ARow + 2);
}

} // namespace

QString HelpPageUrl(const QString &AProgramDir)
{
    const QDir programDir(AProgramDir);
    // The page in the interface's language: the English translation names
    // the English page.
    const QString page = QCoreApplication::translate("HelpPage", "index.html");
    const QString buildTree = programDir.filePath(QStringLiteral("help/") + page);
    // Where the installation puts the page, relative to the program's folder
    // (the build gives it; "../share/quorvel02/help" with the usual folders).
    const QString installed =
        QDir::cleanPath(programDir.filePath(QStringLiteral(QUORVEL_HELP_DIR_FROM_PROGRAM "/") + page));
    const QString file = !QFileInfo::exists(buildTree) && QFileInfo::exists(installed) ? installed : buildTree;
    return QUrl::fromLocalFile(file).toString();
}

QString HelpPageUrl()
{
    return HelpPageUrl(QCoreApplication::applicationDirPath());
}

QWidget *TNumericTextColumn::createEditor(QWidget *AParent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(AParent); // owned by the view
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Digits with "." or the locale's own separator and up to three
    // decimals, which is what the files keep. A text that is not complete
    // (empty, "5.") is not taken into the cell.
    const QString separators = QRegularExpression::escape(QStringLiteral(".") + QLocale().decimalPoint());
    const QRegularExpression number(QStringLiteral("[0-9]{1,6}([%1][0-9]{1,3})?").arg(separators));
    editor->setValidator(new QRegularExpressionValidator(number, editor));
    return editor;
}

TfmSettings::TfmSettings(QWidget *AParent)
    : QDialog(AParent), FSettingsTmp(std::make_unique<TLSSettings>(QString())), ui(std::make_unique<Ui::TfmSettings>())
{
    ui->setupUi(this);
    ApplyTouchStyle(this);
    ui->sgReflectors->verticalHeader()->setMinimumSectionSize(TouchTargetPx);
    ui->sgReflectors->verticalHeader()->setDefaultSectionSize(TouchTargetPx);
    // "Основное" is kept for its fields, which still take part in the copy;
    // nothing shows it.
    ui->TabControl1->setTabVisible(ui->TabControl1->indexOf(ui->tbMain), false);
    FValueCol = Named(new TNumericTextColumn(ui->sgReflectors), "FValueCol");
    ui->sgReflectors->setItemDelegateForColumn(kValueColumn, FValueCol);

    connect(ui->eReflectorCount, &QSpinBox::valueChanged, this, &TfmSettings::eReflectorCountChange);
    connect(ui->btBrowse, &QPushButton::clicked, this, &TfmSettings::btBrowseClick);
    connect(ui->btOk, &QPushButton::clicked, this, &TfmSettings::btOkClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &TfmSettings::btCancelClick);
    // Presses on either detection-zone label count towards pro mode; the
    // help label is a link.
    ui->Label6->installEventFilter(this);
    ui->Label7->installEventFilter(this);
    ui->Label10->installEventFilter(this);

    FLock = false;
    FResult = false;
    FProMode = false;
    FProClickCounter = 0;
    ui->TabControl1->setCurrentWidget(ui->tbReflectors);
    ApplyProMode();
}

TfmSettings::~TfmSettings() = default;

QString TfmSettings::FormatLength(double AValue)
{
    // The files keep three decimals; a length is shown with all of them
    // that it uses, and never with fewer than two.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = locale.toString(AValue, 'f', 3);
    if (text.endsWith(locale.zeroDigit()))
        text.chop(locale.zeroDigit().size());
    return text;
}

bool TfmSettings::Execute(TLSSettings &ASettings)
{
    // The caller's record is referred to only while the window runs.
    TScopeExit release([this] { FSettings = nullptr; });

    FResult = false;
    FSettings = &ASettings;
    FSettingsTmp->AssignFrom(ASettings);
    FillControls();
    exec();
    if (FResult) {
        // Everything is read before the caller's record is touched, so a
        // bad length leaves that record as it was.
        ReadControls();
        ASettings.AssignFrom(*FSettingsTmp);
    }
    return FResult;
}

void TfmSettings::FillControls()
{
    FLock = true;
    TScopeExit unlock([this] {
        ApplyProMode();
        FLock = false;
    });

    ui->lPath->setText(QDir::toNativeSeparators(Master.DataPath));
    ui->Label10->setToolTip(Master.HelpUrl);

    const TLSSettings &s = *FSettingsTmp;
    ui->eMinSamplesPerReflector->setValue(s.MinSamplesPerReflector);
    ui->eMaxWaitTime->setValue(s.MaxWaitTimeMs / 1000); // whole seconds, truncated
    ui->eMinSamplesPerReflectorGap->setValue(s.MinSamplesPerReflectorGap);
    ui->eIpHost->setText(s.IpHost);
    ui->eIpPort->setValue(s.IpPort);
    ui->eMinSensorValue->setValue(s.MinSensorValue);
    ui->eMaxSensorValue->setValue(s.MaxSensorValue);
    ui->eMinFluxValue->setValue(s.MinFluxValue);
    ui->eMaxFluxValue->setValue(s.MaxFluxValue);
    ui->eReflectorCount->setValue(s.ReflectorCount);

    FLengthTexts.clear();
    FillReflectorRows(ui->eReflectorCount->value() - 1);

    ui->chkVibro->setChecked(FSettings->UseVibro);
    ui->chkSound->setChecked(FSettings->UseSound);
    int language = 0; // an unknown code counts as the system's language
    for (int i = 0; i < int(std::size(kLanguages)); ++i)
        if (s.Language == QLatin1String(kLanguages[i]))
            language = i;
    ui->cbLanguage->setCurrentIndex(language);
}

void TfmSettings::FillReflectorRows(int ARowCount)
{
    const int rows = std::clamp(ARowCount, 0, TLSSettings::MaxDistances);
    ui->sgReflectors->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        auto *name = new QTableWidgetItem(SegmentName(r)); // owned by the grid
        name->setFlags(Qt::NoItemFlags);                   // read-only and disabled
        ui->sgReflectors->setItem(r, kNameColumn, name);
        const QString length = r < FLengthTexts.size() ? FLengthTexts[r] : FormatLength(FSettingsTmp->ReflectorDistances[r]);
        auto *value = new QTableWidgetItem(length); // owned by the grid
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui->sgReflectors->setItem(r, kValueColumn, value);
    }
}

void TfmSettings::CommitOpenEditor()
{
    // A length still in its editor counts as typed; an incomplete text is
    // dropped, as when the editor loses the focus.
    const QModelIndex index = ui->sgReflectors->currentIndex();
    if (!index.isValid())
        return;
    auto *editor = qobject_cast<QLineEdit *>(ui->sgReflectors->indexWidget(index));
    if (editor && editor->hasAcceptableInput())
        FValueCol->setModelData(editor, ui->sgReflectors->model(), index);
}

void TfmSettings::eReflectorCountChange()
{
    if (FLock)
        return;
    FLock = true;
    TScopeExit unlock([this] { FLock = false; });

    // Lengths typed so far stay with their rows, also with rows that a
    // smaller count hides for a while.
    CommitOpenEditor();
    for (int r = 0; r < ui->sgReflectors->rowCount(); ++r) {
        const QTableWidgetItem *item = ui->sgReflectors->item(r, kValueColumn);
        const QString text = item ? item->text() : QString();
        if (r < FLengthTexts.size())
            FLengthTexts[r] = text;
        else
            FLengthTexts.append(text);
    }
    FillReflectorRows(ui->eReflectorCount->value() - 1);
}

void TfmSettings::ReadControls()
{
    TLSSettings &s = *FSettingsTmp;
    // The number fields hold whole numbers within their ranges, so their
    // values are taken as they are.
    s.MinSamplesPerReflector = ui->eMinSamplesPerReflector->value();
    s.MaxWaitTimeMs = ui->eMaxWaitTime->value() * 1000;
    s.MinSamplesPerReflectorGap = ui->eMinSamplesPerReflectorGap->value();
    s.IpHost = ui->eIpHost->text();
    s.IpPort = ui->eIpPort->value();
    s.MinSensorValue = ui->eMinSensorValue->value();
    s.MaxSensorValue = ui->eMaxSensorValue->value();
    s.MinFluxValue = ui->eMinFluxValue->value();
    s.MaxFluxValue = ui->eMaxFluxValue->value();
    s.ReflectorCount = ui->eReflectorCount->value();
    const int segments = std::min(s.ReflectorCount - 1, TLSSettings::MaxDistances);
    for (int r = 0; r < segments; ++r) {
        const QTableWidgetItem *item = ui->sgReflectors->item(r, kValueColumn);
        const QString text = item ? item->text() : QString();
        // A length whose text is still the one shown for it was not edited:
        // it keeps its stored value, not the rounded text.
        if (text == FormatLength(s.ReflectorDistances[r]))
            continue;
        double length = 0.0;
        if (!TValueText::TryReadNumber(text, length))
            throw EConvertError(QCoreApplication::translate("SettingsFm", "Длина участка %1: \"%2\" не является числом").arg(SegmentName(r), text));
        s.ReflectorDistances[r] = length;
    }
    s.UseVibro = ui->chkVibro->isChecked();
    s.UseSound = ui->chkSound->isChecked();
    const int language = ui->cbLanguage->currentIndex();
    s.Language = language > 0 && language < int(std::size(kLanguages)) ? QString::fromLatin1(kLanguages[language]) : QString();
}

void TfmSettings::ApplyProMode()
{
    ui->eMaxFluxValue->setVisible(FProMode);
    ui->lMaxFluxValue->setVisible(FProMode);
    ui->eMinFluxValue->setVisible(FProMode);
    ui->lMinFluxValue->setVisible(FProMode);
}

void TfmSettings::Label7MouseDown()
{
    ++FProClickCounter;
    if (FProClickCounter >= 10) {
        FProMode = true;
        ApplyProMode();
    }
}

void TfmSettings::btOkClick()
{
    CommitOpenEditor();
    FResult = true;
    accept();
}

void TfmSettings::btCancelClick()
{
    FResult = false;
    reject();
}

void TfmSettings::btBrowseClick()
{
    if (Master.Shell) {
        try {
            Master.Shell->OpenFolder(Master.DataPath);
        } catch (...) {
            // The shell reports nothing; neither does this button.
        }
    }
}

void TfmSettings::Label10Click()
{
    if (Master.Shell)
        OpenViewUrl(*Master.Shell, Master.HelpUrl);
}

bool TfmSettings::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if ((AWatched == ui->Label6 || AWatched == ui->Label7)
        && (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick)) {
        // The second press of a quick pair comes as a double click.
        Label7MouseDown();
    } else if (AWatched == ui->Label10 && AEvent->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(AEvent);
        if (mouse->button() == Qt::LeftButton && ui->Label10->rect().contains(mouse->position().toPoint()))
            Label10Click();
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void ShowSettings(TLSSettings &ASettings, const TSettingsMaster &AMaster)
{
    // Created for one use and released when it closes, also on an error.
    auto form = std::make_unique<TfmSettings>(AMaster.Window);
    form->Master = AMaster;
    form->Execute(ASettings);
}
