#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <memory>

class IShell;
class QWidget;
class TLSSettings;
namespace Ui {
class TfmSettings;
}

// What the settings window needs of the main window that opens it.
struct TSettingsMaster
{
    QString DataPath;          // the sessions folder, shown and opened by "Просмотр файлов"
    IShell *Shell = nullptr;   // opens the folder and the help page; none: the links do nothing
    QString HelpUrl;           // address of the help page (see HelpPageUrl)
    QWidget *Window = nullptr; // the window the settings window is centred on; not its owner
};

// The address of the help page shipped with the program, as a file://
// address: help/index.html next to the executable in the build tree, else
// the installed page in the program's data folder, found from the
// executable's folder (so an installed tree may be moved as a whole). When
// neither exists, the build tree's address.
QString HelpPageUrl();
// The same for an executable in AProgramDir.
QString HelpPageUrl(const QString &AProgramDir);

// The length column of the reflector grid: edits a segment length as a
// decimal text with the locale's separator (or "."). Texts that are no
// number cannot be typed; the cells hold texts, which the window converts
// when "OK" is pressed.
class TNumericTextColumn final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                          const QModelIndex &AIndex) const override;
};

// The settings window: edits a working copy of the caller's settings and
// copies it back only when closed with "OK". Created for one use.
class TfmSettings final : public QDialog
{
    Q_OBJECT

public:
    explicit TfmSettings(QWidget *AParent = nullptr);
    ~TfmSettings() override;

    // Shows the window modally on a copy of ASettings; after "OK" reads the
    // controls and copies the result into ASettings, and returns true.
    // "Отмена" or the close box change nothing. A length cell that is no
    // number raises EConvertError after the window has closed, before
    // ASettings is touched.
    bool Execute(TLSSettings &ASettings);

    // The segment length as the grid shows it: two or three decimals (as
    // many as the length uses of the three the files keep), locale's
    // separator.
    static QString FormatLength(double AValue);

    // Set by the opener before Execute.
    TSettingsMaster Master;

    bool ProMode() const { return FProMode; }
    int ProClickCounter() const { return FProClickCounter; }

public Q_SLOTS:
    void btOkClick();
    void btCancelClick();
    void eReflectorCountChange();
    void Label7MouseDown();
    void btBrowseClick();
    void Label10Click();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void FillControls();
    void ReadControls();
    void FillReflectorRows(int ARowCount);
    void CommitOpenEditor();
    void ApplyProMode();

    bool FLock = false;
    bool FResult = false;
    TLSSettings *FSettings = nullptr; // the caller's record, not owned
    std::unique_ptr<TLSSettings> FSettingsTmp;
    // Length texts typed into the grid, by row; kept when "Кол-во" removes
    // and restores rows, so that changing the count loses no typed length.
    QStringList FLengthTexts;
    int FProClickCounter = 0;
    bool FProMode = false;

public:
    // The designed form (SettingsFm.ui): every component by its name.
    const std::unique_ptr<Ui::TfmSettings> ui;
    // The length column's editor, made at run time for the grid's second
    // column; owned by the grid.
    TNumericTextColumn *FValueCol = nullptr;
};

// Opens a settings window for ASettings on behalf of the main window and
// releases it when it closes. Errors of Execute pass to the caller.
void ShowSettings(TLSSettings &ASettings, const TSettingsMaster &AMaster);
