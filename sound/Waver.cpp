/*
 * Plays and records raw PCM buffers through Qt Multimedia for the wave-output interface the sound
 * module drives. Every Qt audio object lives in a TAudioState that is created, used and destroyed
 * on one private QThread, and each public call reaches it through OnAudioThread, which blocks the
 * caller and rethrows what the audio thread raised. Only one direction is open at a time: opening
 * output closes input and the other way round. The rate, bit count, channels, device and volume
 * take effect at the next open, and Play and Rec open on demand with them.
 */
#include "sound/Waver.h"

#include "base/AppError.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <cstring>
#include <exception>
#include <limits>

namespace {

// Raised by OutOpen and InOpen when the format, the device or the start of the stream is refused;
// translated in the "Waver" context.
QString CannotOpenText()
{
    return QCoreApplication::translate("Waver", "Устройство не открывается");
}

// Raised by DoRec when input is not open or the source reports an error on start.
QString SoundErrorText()
{
    return QCoreApplication::translate("Waver", "Ошибка при работе со звуком");
}

// Only the integer PCM layouts of the wave header have a Qt counterpart;
// any other bit count gives an invalid format, which cannot be opened.
QAudioFormat QtFormat(quint32 ASamplesPerSec, quint16 ABitsPerSample, quint16 AnChannels)
{
    // A default QAudioFormat is invalid, so a rate beyond int is returned unset and the open is
    // refused. Example: 8000 Hz, 8 bits, 1 channel gives UInt8 mono at 8000.
    QAudioFormat format;
    if (ASamplesPerSec > quint32(std::numeric_limits<int>::max()))
        return format;
    format.setSampleRate(int(ASamplesPerSec));
    format.setChannelCount(AnChannels);
    switch (ABitsPerSample) {
    case 8:
        format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case 16:
        format.setSampleFormat(QAudioFormat::Int16);
        break;
    case 32:
        format.setSampleFormat(QAudioFormat::Int32);
        break;
    default:
        // The sample format stays unknown, which leaves isValid() false.
        break;
    }
    return format;
}

QAudioDevice DeviceById(const QList<QAudioDevice> &ADevices, const QAudioDevice &ADefault, quint32 ADeviceId)
{
    // WAVE_MAPPER picks the system default; any other id is an index into the list. With two
    // devices, id 2 gives a null device, which the open rejects.
    if (ADeviceId == TWaver::WAVE_MAPPER)
        return ADefault;
    return ADeviceId < quint32(ADevices.size()) ? ADevices.at(qsizetype(ADeviceId)) : QAudioDevice();
}

// The low half is the left volume and the high half the right; the louder one is scaled to 0..1.
// Example: 0x8000FFFF gives max(0xFFFF, 0x8000) / 0xFFFF = 1.0.
qreal LinearVolume(qint32 AVolume)
{
    const quint32 v = quint32(AVolume);
    return qreal(qMax(v & 0xFFFFu, v >> 16)) / qreal(0xFFFF);
}

// Cleared first, so with no devices the list is empty and the answer is false.
bool ListDevices(const QList<QAudioDevice> &ADevices, QStringList &AStrings)
{
    AStrings.clear();
    if (ADevices.isEmpty())
        return false;
    for (const QAudioDevice &device : ADevices)
        AStrings.append(device.description());
    return true;
}

// Samples of the current buffer at ASamplesPerSec, from Qt's processed time.
qint32 SamplesFromUSecs(qint64 AUSecs, quint32 ASamplesPerSec)
{
    // Multiplied in 64 bits before the division. Example: 500000 µs at 8000 Hz gives 4000 samples.
    return qint32(AUSecs * qint64(ASamplesPerSec) / 1000000);
}

// The caller's record buffer as a device the audio source writes into.
// Once it is full the rest of the input is dropped, as with a wave-input
// buffer that has been filled.
class TRecordTarget final : public QIODevice
{
public:
    // The buffer belongs to the caller and must stay valid while the source may write; the count
    // starts again from zero.
    void SetBuffer(void *ABuffer, quint32 ALength)
    {
        FBuffer = static_cast<char *>(ABuffer);
        FLength = ALength;
        FRecorded = 0;
    }
    qint64 Recorded() const { return FRecorded; }

protected:
    // Write-only: reading is refused.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *AData, qint64 ALength) override
    {
        // Copies at most what is left and still reports the whole length, so the source sees no
        // write error once the buffer is full. Example: length 100, 90 recorded, 30 offered: 10
        // are copied and 30 answered.
        const qint64 n = qMin(ALength, qint64(FLength) - FRecorded);
        if (n > 0 && FBuffer) {
            std::memcpy(FBuffer + FRecorded, AData, size_t(n));
            FRecorded += n;
        }
        return ALength;
    }

private:
    char *FBuffer = nullptr;
    quint32 FLength = 0;
    qint64 FRecorded = 0;
};

} // namespace

// Touched only on the audio thread, through OnAudioThread; Qt objects belong to the thread they
// were made on.
struct TWaver::TAudioState
{
    std::unique_ptr<QAudioSink> Sink;
    QIODevice *SinkDevice = nullptr; // owned by Sink
    std::unique_ptr<QAudioSource> Source;
    TRecordTarget Target;
    // The format of the open direction (property changes wait for the
    // next open).
    quint32 OpenSamplesPerSec = 0;
    // At least 1, as Play divides by it.
    quint16 OpenBlockAlign = 1;
};

TWaver::TWaver(QObject *AOwner) : QObject(AOwner)
{
}

TWaver::~TWaver()
{
    if (!FAudioThread)
        return;
    // The state is destroyed on its own thread before that thread is stopped; nothing to do when
    // no open ever started it.
    QMetaObject::invokeMethod(FAudioContext.get(), [this] { FAudio.reset(); }, Qt::BlockingQueuedConnection);
    FAudioThread->quit();
    FAudioThread->wait();
}

TWaveFormatEx TWaver::WaveFormat(quint32 ASamplesPerSec, quint16 ABitsPerSample, quint16 AnChannels)
{
    TWaveFormatEx format;
    format.nChannels = AnChannels;
    format.nSamplesPerSec = ASamplesPerSec;
    format.wBitsPerSample = ABitsPerSample;
    // Example: 8 bits mono gives block 1 and 8000 bytes a second at 8000 Hz; 16-bit stereo gives
    // block 4. A bit count below 8 per frame gives 0.
    format.nBlockAlign = quint16(quint32(ABitsPerSample) * AnChannels / 8);
    format.nAvgBytesPerSec = ASamplesPerSec * format.nBlockAlign;
    return format;
}

// Started once; the context object is moved onto the thread so queued calls on it run there, and
// the state is made with a blocking call so it exists before this returns.
void TWaver::EnsureAudioThread()
{
    if (FAudioThread)
        return;
    auto thread = std::make_unique<QThread>();
    thread->setObjectName(QStringLiteral("TWaver"));
    auto context = std::make_unique<QObject>();
    context->moveToThread(thread.get());
    thread->start();
    FAudioThread = std::move(thread);
    FAudioContext = std::move(context);
    QMetaObject::invokeMethod(
        FAudioContext.get(), [this] { FAudio = std::make_unique<TAudioState>(); }, Qt::BlockingQueuedConnection);
}

void TWaver::OnAudioThread(const std::function<void(TAudioState &)> &AFunction) const
{
    TAudioState &audio = *FAudio;
    // Called directly when already on the audio thread, as a blocking queued call to one's own
    // thread would deadlock. FAudio must exist: callers check it or have opened first.
    if (QThread::currentThread() == FAudioThread.get()) {
        AFunction(audio);
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        FAudioContext.get(),
        [&] {
            try {
                AFunction(audio);
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

// --- output -----------------------------------------------------------------

void TWaver::OutOpen()
{
    // Format and device are checked on the caller's thread, so a refusal raises before any audio
    // thread is started.
    if (FOutOpened)
        return;
    if (FInOpened)
        InClose();
    const QAudioFormat format = QtFormat(FSamplesPerSec, FBitsPerSample, FnChannels);
    const QAudioDevice device =
        DeviceById(QMediaDevices::audioOutputs(), QMediaDevices::defaultAudioOutput(), FDeviceId);
    if (!format.isValid() || device.isNull())
        throw EAppError(CannotOpenText());
    EnsureAudioThread();
    const qreal volume = LinearVolume(FOutVolume);
    const quint32 rate = FSamplesPerSec;
    // Raised to 1 so that a bit count under 8 per frame still gives a usable frame size.
    const quint16 blockAlign = qMax<quint16>(1, WaveFormat(FSamplesPerSec, FBitsPerSample, FnChannels).nBlockAlign);
    OnAudioThread([&](TAudioState &AAudio) {
        auto sink = std::make_unique<QAudioSink>(device, format);
        sink->setVolume(volume);
        // Starting is what reaches the sound server: without one it fails
        // here, as opening a device would.
        QIODevice *io = sink->start();
        if (!io || sink->error() != QAudio::NoError)
            throw EAppError(CannotOpenText());
        AAudio.Sink = std::move(sink);
        AAudio.SinkDevice = io;
        AAudio.OpenSamplesPerSec = rate;
        AAudio.OpenBlockAlign = blockAlign;
    });
    // Set only when the lambda returned: a throw there leaves the output closed.
    FOutOpened = true;
}

void TWaver::Play(const void *sndBuff, quint32 Length, quint32 Loops)
{
    Q_UNUSED(Loops);
    if (!FOutOpened)
        OutOpen();
    // Kept for Finished and Finished2 to measure progress against.
    FBufferLength = Length;
    OnAudioThread([&](TAudioState &AAudio) {
        if (!AAudio.Sink)
            return;
        // A restart of the stream drops whatever the previous buffer had
        // left to play.
        AAudio.Sink->stop();
        // Cut down to whole frames. Example: 1001 bytes at block 2 gives 1000.
        const qint64 bytes = qint64(Length) - qint64(Length) % AAudio.OpenBlockAlign;
        // The stream starts playing only once its buffer is full: a buffer
        // no larger than the samples lets even a short tone start at once.
        AAudio.Sink->setBufferSize(qMax<qint64>(bytes, AAudio.OpenBlockAlign));
        AAudio.SinkDevice = AAudio.Sink->start();
        if (AAudio.SinkDevice && bytes > 0 && sndBuff)
            AAudio.SinkDevice->write(static_cast<const char *>(sndBuff), bytes);
    });
}

void TWaver::OutClose()
{
    // Any failure is swallowed and the flag cleared anyway.
    if (FOutOpened && FAudio) {
        try {
            OnAudioThread([](TAudioState &AAudio) {
                if (AAudio.Sink)
                    AAudio.Sink->stop();
                AAudio.Sink.reset();
                AAudio.SinkDevice = nullptr;
            });
        } catch (...) {
            // Closing never fails.
        }
    }
    FOutOpened = false;
}

bool TWaver::GetWaveOutDevices(QStringList &AStrings)
{
    return ListDevices(QMediaDevices::audioOutputs(), AStrings);
}

qint32 TWaver::GetPlayPos() const
{
    // Samples the sink reports processed, at the rate it was opened with; 0 when closed.
    if (!FOutOpened || !FAudio)
        return 0;
    qint32 samples = 0;
    OnAudioThread([&](TAudioState &AAudio) {
        if (AAudio.Sink)
            samples = SamplesFromUSecs(AAudio.Sink->processedUSecs(), AAudio.OpenSamplesPerSec);
    });
    return samples;
}

qint32 TWaver::OutVolume() const
{
    // Closed: the stored packed value. Open: the sink's volume in both halves. Example: 0.5 gives
    // qRound(32767.5) = 0x8000, so 0x80008000.
    if (!FOutOpened || !FAudio)
        return FOutVolume;
    quint32 v = 0xFFFF;
    OnAudioThread([&](TAudioState &AAudio) {
        if (AAudio.Sink)
            v = quint32(qRound(qBound<qreal>(0.0, AAudio.Sink->volume(), 1.0) * 0xFFFF));
    });
    return qint32((v << 16) | v);
}

void TWaver::SetOutVolume(qint32 AValue)
{
    // Stored even when closed, for the next OutOpen.
    FOutVolume = AValue;
    if (!FOutOpened || !FAudio)
        return;
    const qreal volume = LinearVolume(AValue);
    OnAudioThread([&](TAudioState &AAudio) {
        if (AAudio.Sink)
            AAudio.Sink->setVolume(volume);
    });
}

void TWaver::SetOutLR(quint16 LeftVolume, quint16 RightVolume)
{
    // Right in the high half, left in the low.
    SetOutVolume(qint32((quint32(RightVolume) << 16) + LeftVolume));
}

bool TWaver::Finished() const
{
    bool result = true;
    // Compared in floating point: a zero bit count gives no ordered
    // comparison, and so an unfinished buffer.
    const double end = double(FBufferLength) * 8.0 / double(FBitsPerSample) - 1.0;
    if (FOutOpened && !(double(GetPlayPos()) >= end))
        result = false;
    if (FInOpened && !(double(BytesRecorded()) >= end))
        result = false;
    return result;
}

bool TWaver::Finished2() const
{
    bool result = true;
    const double end = double(FBufferLength) * 8.0 / double(FBitsPerSample) - 1.0;
    if (FOutOpened && !(double(GetPlayPos()) >= end))
        result = false;
    // Unlike Finished, input counts only when every byte of the buffer has been recorded.
    if (FInOpened && BytesRecorded() < qint64(FBufferLength))
        result = false;
    return result;
}

// --- input ------------------------------------------------------------------

void TWaver::InOpen()
{
    // The source is only created here; Rec or DoRec starts it.
    if (FInOpened)
        return;
    if (FOutOpened)
        OutClose();
    const QAudioFormat format = QtFormat(FSamplesPerSec, FBitsPerSample, FnChannels);
    const QAudioDevice device = DeviceById(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput(), FDeviceId);
    if (!format.isValid() || device.isNull())
        throw EAppError(CannotOpenText());
    EnsureAudioThread();
    const quint32 rate = FSamplesPerSec;
    OnAudioThread([&](TAudioState &AAudio) {
        AAudio.Source = std::make_unique<QAudioSource>(device, format);
        AAudio.OpenSamplesPerSec = rate;
    });
    FInOpened = true;
}

void TWaver::InClose()
{
    if (FInOpened && FAudio) {
        OnAudioThread([](TAudioState &AAudio) {
            if (AAudio.Source)
                AAudio.Source->stop();
            AAudio.Source.reset();
            AAudio.Target.close();
        });
    }
    FInOpened = false;
}

void TWaver::PrepareRec(void *sndBuff, quint32 Length)
{
    // Stops any recording and points the target at the new buffer, resetting its count.
    if (!FInOpened)
        InOpen();
    FBufferLength = Length;
    OnAudioThread([&](TAudioState &AAudio) {
        AAudio.Source->stop();
        AAudio.Target.SetBuffer(sndBuff, Length);
    });
}

namespace {

bool StartRecording(QAudioSource &ASource, QIODevice &ATarget)
{
    // Opened once and unbuffered, so each block the source pushes reaches writeData directly.
    if (!ATarget.isOpen())
        ATarget.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    ASource.start(&ATarget);
    return ASource.error() == QAudio::NoError;
}

} // namespace

void TWaver::Rec(void *sndBuff, quint32 Length)
{
    PrepareRec(sndBuff, Length);
    // The start result is not checked here; DoRec raises on it.
    OnAudioThread([](TAudioState &AAudio) { StartRecording(*AAudio.Source, AAudio.Target); });
}

void TWaver::SetRecBuff(void *sndBuff, quint32 Length)
{
    // Prepares the buffer without starting; DoRec starts later.
    PrepareRec(sndBuff, Length);
}

void TWaver::DoRec()
{
    if (!FInOpened || !FAudio)
        throw EAppError(SoundErrorText());
    bool started = false;
    OnAudioThread([&](TAudioState &AAudio) { started = StartRecording(*AAudio.Source, AAudio.Target); });
    if (!started)
        throw EAppError(SoundErrorText());
}

void TWaver::RecReset()
{
    if (!FInOpened || !FAudio)
        return;
    // Stops the source; the buffer and its count stay.
    OnAudioThread([](TAudioState &AAudio) { AAudio.Source->stop(); });
}

qint64 TWaver::BytesRecorded() const
{
    // 0 until some open has made the state; afterwards the count of the last buffer stays readable
    // even after InClose.
    if (!FAudio)
        return 0;
    qint64 bytes = 0;
    OnAudioThread([&](TAudioState &AAudio) { bytes = AAudio.Target.Recorded(); });
    return bytes;
}

qint32 TWaver::GetRecPos() const
{
    // Example: 200 bytes at 16 bits give 100 samples; a zero bit count gives 0.
    if (FBitsPerSample == 0)
        return 0;
    return qint32(BytesRecorded() * 8 / FBitsPerSample);
}

qint32 TWaver::GetRecPos2() const
{
    if (!FInOpened || !FAudio)
        return 0;
    qint32 samples = 0;
    OnAudioThread([&](TAudioState &AAudio) {
        if (AAudio.Source)
            samples = SamplesFromUSecs(AAudio.Source->processedUSecs(), AAudio.OpenSamplesPerSec);
    });
    return samples;
}

bool TWaver::GetWaveInDevices(QStringList &AStrings)
{
    return ListDevices(QMediaDevices::audioInputs(), AStrings);
}

std::unique_ptr<IWaveOutput> CreateWaver()
{
    // Unparented; the caller owns it.
    return std::make_unique<TWaver>();
}
