/*
 * Looks each component of the main window up by object name and class, once per TKorvaneForm, and
 * keeps the pointers in const members, so a test writes Form(window)->btStart much as the window's
 * own code reaches its form. The lookups run in the constructor's initializer list through Find,
 * which stops the whole program on the first name it cannot match. Form is the entry point: each
 * call builds a fresh set of pointers from the window, and operator-> lets the returned temporary
 * be used with an arrow.
 */
#pragma once

// The main window's designed components, found by their object names: the
// window keeps its form to itself, and tests reach the components the way a
// user sees them, by name.

#include "view/ChartView.h"
#include "view/ReflectorIndicatorPanel.h"
#include "view/RunPie.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

// Holds nothing but the pointers; the widgets, layouts and actions they point to belong to the
// window's object tree, and this struct never deletes them.
struct TKorvaneForm
{
    // The members are const, so this list is the only place they can be set. It follows the member
    // declaration order, which is the order C++ initializes them in, so the lookups run top to
    // bottom and the first missing name is the one reported.
    explicit TKorvaneForm(const QWidget &AWindow)
        : Layout1(Find<QWidget>(AWindow, "Layout1")),
          Layout1Layout(Find<QVBoxLayout>(AWindow, "Layout1Layout")),
          FlowLayoutBottom(Find<QWidget>(AWindow, "FlowLayoutBottom")),
          FlowLayoutBottomLayout(Find<QHBoxLayout>(AWindow, "FlowLayoutBottomLayout")),
          Label5(Find<QLabel>(AWindow, "Label5")),
          cbSession(Find<QComboBox>(AWindow, "cbSession")),
          btSession(Find<QToolButton>(AWindow, "btSession")),
          btSettings(Find<QPushButton>(AWindow, "btSettings")),
          MiddleLayout(Find<QHBoxLayout>(AWindow, "MiddleLayout")),
          LeftColumn(Find<QWidget>(AWindow, "LeftColumn")),
          LeftColumnLayout(Find<QVBoxLayout>(AWindow, "LeftColumnLayout")),
          Label4(Find<QLabel>(AWindow, "Label4")),
          eName(Find<QLineEdit>(AWindow, "eName")),
          Label3(Find<QLabel>(AWindow, "Label3")),
          eNum(Find<QSpinBox>(AWindow, "eNum")),
          btTime(Find<QPushButton>(AWindow, "btTime")),
          btVelo(Find<QPushButton>(AWindow, "btVelo")),
          btAcc(Find<QPushButton>(AWindow, "btAcc")),
          chkDebug(Find<QCheckBox>(AWindow, "chkDebug")),
          Chart1(Find<TChartView>(AWindow, "Chart1")),
          pnlIndicator(Find<TReflectorIndicatorPanel>(AWindow, "pnlIndicator")),
          pnlResultIndicator(Find<QFrame>(AWindow, "pnlResultIndicator")),
          pnlResultIndicatorLayout(Find<QHBoxLayout>(AWindow, "pnlResultIndicatorLayout")),
          lResultIndicator(Find<QLabel>(AWindow, "lResultIndicator")),
          m1(Find<QPlainTextEdit>(AWindow, "m1")),
          Button1(Find<QToolButton>(AWindow, "Button1")),
          Button7(Find<QToolButton>(AWindow, "Button7")),
          indBusy(Find<QProgressBar>(AWindow, "indBusy")),
          RightColumn(Find<QWidget>(AWindow, "RightColumn")),
          RightColumnLayout(Find<QVBoxLayout>(AWindow, "RightColumnLayout")),
          Panel3(Find<QWidget>(AWindow, "Panel3")),
          Panel3Layout(Find<QHBoxLayout>(AWindow, "Panel3Layout")),
          btMultiSelect(Find<QToolButton>(AWindow, "btMultiSelect")),
          Button2(Find<QToolButton>(AWindow, "Button2")),
          btListCommand(Find<QToolButton>(AWindow, "btListCommand")),
          tw1(Find<QListView>(AWindow, "tw1")),
          FlowLayoutTop(Find<QWidget>(AWindow, "FlowLayoutTop")),
          FlowLayoutTopLayout(Find<QHBoxLayout>(AWindow, "FlowLayoutTopLayout")),
          Pie1(Find<TPie>(AWindow, "Pie1")),
          btStart(Find<QPushButton>(AWindow, "btStart")),
          btStop(Find<QPushButton>(AWindow, "btStop")),
          btConnect(Find<QPushButton>(AWindow, "btConnect")),
          btState(Find<QPushButton>(AWindow, "btState")),
          chkProbe(Find<QCheckBox>(AWindow, "chkProbe")),
          mSessAdd(Find<QAction>(AWindow, "mSessAdd")),
          mSessEdit(Find<QAction>(AWindow, "mSessEdit")),
          mSessCopy(Find<QAction>(AWindow, "mSessCopy")),
          mSessDel(Find<QAction>(AWindow, "mSessDel")),
          mSessConditions(Find<QAction>(AWindow, "mSessConditions")),
          mListEdit(Find<QAction>(AWindow, "mListEdit")),
          mListDel(Find<QAction>(AWindow, "mListDel")),
          mListGroup(Find<QAction>(AWindow, "mListGroup")),
          mListSummary(Find<QAction>(AWindow, "mListSummary")),
          mListCsv(Find<QAction>(AWindow, "mListCsv")),
          mListChart(Find<QAction>(AWindow, "mListChart")),
          mListReport(Find<QAction>(AWindow, "mListReport"))
    {
    }

    // A component the form must have; a missing one fails the test at once.
    template <class T>
    static T *Find(const QWidget &AWindow, const char *AName)
    {
        // findChild searches all descendants, not just direct children, and checks the class by
        // qobject_cast as well as the name. A component that exists under the name but has another
        // class therefore counts as missing. Actions are found the same way, as QObject children
        // in the tree.
        T *found = AWindow.findChild<T *>(QLatin1String(AName));
        // qFatal ends the process by default instead of failing one check, so no later test
        // function of the program runs against a form that does not match.
        if (!found)
            qFatal("The main window has no %s", AName);
        return found;
    }

    // Returns itself, so the temporary from Form(window) can be followed by -> and a member name;
    // the temporary lives until the end of that full expression.
    const TKorvaneForm *operator->() const { return this; }

    // Every pointer is non-null once construction finishes, because Find never returns null.
    QWidget *const Layout1;
    QVBoxLayout *const Layout1Layout;
    QWidget *const FlowLayoutBottom;
    QHBoxLayout *const FlowLayoutBottomLayout;
    QLabel *const Label5;
    QComboBox *const cbSession;
    QToolButton *const btSession;
    QPushButton *const btSettings;
    QHBoxLayout *const MiddleLayout;
    QWidget *const LeftColumn;
    QVBoxLayout *const LeftColumnLayout;
    QLabel *const Label4;
    QLineEdit *const eName;
    QLabel *const Label3;
    QSpinBox *const eNum;
    QPushButton *const btTime;
    QPushButton *const btVelo;
    QPushButton *const btAcc;
    QCheckBox *const chkDebug;
    TChartView *const Chart1;
    TReflectorIndicatorPanel *const pnlIndicator;
    QFrame *const pnlResultIndicator;
    QHBoxLayout *const pnlResultIndicatorLayout;
    QLabel *const lResultIndicator;
    QPlainTextEdit *const m1;
    QToolButton *const Button1;
    QToolButton *const Button7;
    QProgressBar *const indBusy;
    QWidget *const RightColumn;
    QVBoxLayout *const RightColumnLayout;
    QWidget *const Panel3;
    QHBoxLayout *const Panel3Layout;
    QToolButton *const btMultiSelect;
    QToolButton *const Button2;
    QToolButton *const btListCommand;
    QListView *const tw1;
    QWidget *const FlowLayoutTop;
    QHBoxLayout *const FlowLayoutTopLayout;
    TPie *const Pie1;
    QPushButton *const btStart;
    QPushButton *const btStop;
    QPushButton *const btConnect;
    QPushButton *const btState;
    QCheckBox *const chkProbe;
    QAction *const mSessAdd;
    QAction *const mSessEdit;
    QAction *const mSessCopy;
    QAction *const mSessDel;
    QAction *const mSessConditions;
    QAction *const mListEdit;
    QAction *const mListDel;
    QAction *const mListGroup;
    QAction *const mListSummary;
    QAction *const mListCsv;
    QAction *const mListChart;
    QAction *const mListReport;
};

// Searches the window anew on each call; a pointer it yields stays valid only while the window
// keeps that object.
inline TKorvaneForm Form(const QWidget &AWindow)
{
    return TKorvaneForm(AWindow);
}
