// Group chats, in one run:
//  - opening: the history's JSON read into messages, merged into a chat
//    panel, shown, laid out and painted; 2,000 messages as a ratio to 10
//    (aim: at most 5, and under 500 ms);
//  - a pushed message merged into a shown chat and painted; 2,000 rows as a
//    ratio to 10 (aim: at most 3: a message does not rebuild every bubble).
// Medians are printed.

#include "bench/bench_runs.h"
#include "bench/bench_support.h"
#include "app/family/chat_panel.h"
#include "app/family/chat_view.h"
#include "app/service/chat_message.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using benchsupport::median;

// Ids run from 1 to `count` and times rise a minute apart, the last one minute ago. For count 10,
// rows 0 and 5 come from the child, rows 1, 3, 7 and 9 from parent-2, and rows 2, 4, 6 and 8 from
// parent-1.
QJsonArray history(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const bool child = i % 5 == 0;
        QJsonObject m{{"id", i + 1}, {"groupId", "grp-home"}, {"from", child ? "child" : "parent"},
                      {"by", child ? "Minh" : (i % 2 ? "Hoa" : "Parent")},
                      {"text", QStringLiteral("Message %1 about dinner, homework and the weekend plans").arg(i)},
                      {"at", QDateTime::currentDateTimeUtc().addSecs(-60 * (count - i)).toString(Qt::ISODate)}};
        // Child messages carry no uid, so the panel's predicate has to look at `fromChild` as well
        // as the uid.
        if (!child)
            m.insert("uid", i % 2 ? "parent-2" : "parent-1");
        list.append(m);
    }
    return list;
}

ChatPanel *newPanel()
{
    auto *panel = new ChatPanel({QStringLiteral("empty"), QStringLiteral("hint"), QStringLiteral("Send"), QStringLiteral("failed")},
                                [](const ChatLine &l) { return !l.fromChild && l.uid == QStringLiteral("parent-1"); });
    panel->resize(720, 900);
    return panel;
}

// Messages go in one by one through the same `receive` that a pushed message uses, so opening pays
// the merge cost `count` times.
void fill(ChatPanel *panel, const QJsonArray &messages)
{
    for (const QJsonValue &v : messages)
        panel->receive(chatLineOf(parseChatMessage(v.toObject())), false, false);
    panel->setLoading(false);
}

// Medians keyed by message count, kept past the benchmarks so that the report in main can set the
// two sizes against each other.
std::map<int, double> openMs;
std::map<int, double> mergeMs;

void BM_OpenChat(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Built before the timer starts: making the JSON is not charged to opening, while parsing it
    // in `fill` is.
    const QJsonArray messages = history(count);
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ChatPanel *panel = newPanel();
        fill(panel, messages);
        panel->show();
        QApplication::processEvents();
        panel->view()->scrollToBottom();
        // `repaint` paints at once instead of queueing an update, so the paint falls inside the
        // measured time.
        panel->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The library takes seconds here, hence the division of the milliseconds.
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
        delete panel;
        // Plain `processEvents` can leave deferred deletions pending outside a running loop;
        // flushing them here, after the time is taken, keeps them out of the next sample.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    openMs[count] = median(samples);
}

// One panel serves all iterations, so it gains a row each time: 40 iterations take 10 rows to 50,
// and 2,000 to 2,040.
void BM_MergePushedMessage(benchmark::State &state)
{
    const int count = int(state.range(0));
    ChatPanel *panel = newPanel();
    fill(panel, history(count));
    panel->show();
    QApplication::processEvents();
    // The first full paint happens before the loop, so that the first sample holds only the merge.
    panel->repaint();
    // Continues after the history's last id, so each pushed message is a new row and not a
    // duplicate.
    qint64 next = count + 1;
    std::vector<double> samples;
    for (auto _ : state) {
        const ChatMessage pushed = parseChatMessage(QJsonObject{{"id", next++}, {"groupId", "grp-home"}, {"from", "child"},
                                                                {"by", "Minh"}, {"text", "Pushed while the chat is open"}});
        QElapsedTimer timer;
        timer.start();
        panel->receive(chatLineOf(pushed), false, false);
        QApplication::processEvents();
        panel->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
    }
    mergeMs[count] = median(samples);
    delete panel;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The arguments must stay 10 and 2000, as the report looks the medians up by these keys.
BENCHMARK(BM_OpenChat)->Arg(10)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchsupport::runs(9));
BENCHMARK(BM_MergePushedMessage)->Arg(10)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchsupport::runs(40));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.report = [] {
        std::printf("opening a group chat, 2,000 / 10 history messages: %.2f (%.2f ms / %.2f ms; aim at most 5, under 500 ms)\n",
                    openMs[2000] / std::max(1e-9, openMs[10]), openMs[2000], openMs[10]);
        std::printf("merging a pushed message, 2,000 / 10 rows: %.2f (%.2f ms / %.2f ms; aim at most 3)\n",
                    mergeMs[2000] / std::max(1e-9, mergeMs[10]), mergeMs[2000], mergeMs[10]);
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
