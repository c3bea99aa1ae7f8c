#pragma once

#include "FakeClock.h"
#include "FakeConnectionManager.h"
#include "FakeDialogService.h"
#include "FakeInputDialogs.h"
#include "RecordingFeedback.h"
#include "TempDataFolders.h"

#include "base/ErrorDisplay.h"
#include "base/IDebugLog.h"
#include "storage/LSResult.h"
#include "storage/LSUtils.h"
#include "storage/QtFileSystem.h"
#include "storage/ResultListModel.h"
#include "storage/SessionController.h"
#include "storage/SessionStore.h"
#include "timing/RunController.h"
#include "view/ResultListController.h"

#include <QDir>
#include <QStringList>
#include <QtTest>

#include <memory>

// A debug log that keeps its lines.
class TMemoryDebugLog final : public IDebugLog
{
public:
    int LineCount() const override { return int(Lines.size()); }
    void Clear() override { Lines.clear(); }
    void Append(const QString &ALine) override { Lines.append(ALine); }
    QStringList Lines;
};

// The window's working parts without the window: the settings, the store on
// temporary folders, the list model, and the session, run and list
// controllers, on a fake clock, recorded dialogs and signals, and a fake
// link made on the first connect.
struct TControllerFixture
{
    TTempDataFolders folders;
    TFakeClock clock{5000};
    TFakeDialogService dialogs;
    TFakeInputDialogs inputs;
    QStringList played;
    TRecordingFeedback feedback{played};
    TErrorDisplay errors{dialogs};
    TMemoryDebugLog debugLog;
    TQtFileSystem fileSystem;
    TLSSettings settings{folders.SettingsFileName()};
    TSessionStore store{folders.SessionsPath(), fileSystem};
    TResultListModel model;
    TFakeConnectionManager *link = nullptr; // owned by the run controller once made
    bool connectOnExecute = true;
    std::unique_ptr<TSessionController> sessions;
    std::unique_ptr<TRunController> runs;
    std::unique_ptr<TResultListController> list;

    TControllerFixture()
    {
        // The window's start-up layout: six reflectors 5 m apart.
        settings.ReflectorCount = 6;
        for (int i = 0; i <= 5; ++i)
            settings.ReflectorDistances[i] = 5.0;
        QDir().mkpath(folders.SessionsPath());
        sessions = std::make_unique<TSessionController>(store, model, settings, dialogs, inputs, feedback, errors);
        runs = std::make_unique<TRunController>(TRunControllerServices{clock, dialogs, feedback, errors, settings,
                                                                        *sessions, debugLog, [this]() {
                                                                            auto made = std::make_unique<TFakeConnectionManager>(clock);
                                                                            made->ConnectOnExecute = connectOnExecute;
                                                                            link = made.get();
                                                                            return made;
                                                                        }});
        runs->SetIndicatorArea(QSize(800, 500));
        list = std::make_unique<TResultListController>(model, *sessions, dialogs, inputs, errors);
        sessions->SetBaseName(QStringLiteral("Run"));
    }

    ~TControllerFixture()
    {
        // The run's link first, as the window does.
        runs.reset();
        list.reset();
        sessions.reset();
    }

    QString SessionFolder(const QString &AName) const { return folders.SessionsPath() + QLatin1Char('/') + AName; }

    // Makes a session folder and lists the sessions again.
    void AddSession(const QString &AName)
    {
        QVERIFY(QDir().mkpath(SessionFolder(AName)));
        sessions->ListSessions();
    }

    void SelectSession(const QString &AName)
    {
        const int i = int(sessions->Sessions().indexOf(AName));
        QVERIFY(i >= 0);
        sessions->SelectSession(i);
    }

    // Connects and serves the automatic stop.
    void ConnectAndSettle()
    {
        runs->btConnectClick();
        QVERIFY(link);
        runs->Timer1Timer();
    }
};
