// The floor under the link's figures: two threads handing a token back and
// forth through condition variables, as the caller and the reader do once
// each per exchange at no latency, with nothing else to do. Counter:
//   us_per_exchange  wall microseconds per round trip (two hand-offs);
//                    compare BM_PingExchange/0
// Where the two threads share a processor a round trip takes a few
// microseconds; where they wake each other across processors it costs what
// the machine takes to wake an idle one, far more in a virtual machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
void BM_TwoThreadHandOffs(benchmark::State& state)
{
    std::mutex lock;
    std::condition_variable toPeer;
    std::condition_variable toCaller;
    bool peerTurn = false;
    bool stop = false;
    std::thread peer(
        [&]
        {
            std::unique_lock<std::mutex> guard(lock);
            for (;;)
            {
                toPeer.wait(guard, [&] { return peerTurn || stop; });
                if (stop)
                    return;
                peerTurn = false;
                guard.unlock();
                toCaller.notify_one();
                guard.lock();
            }
        });

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            peerTurn = true;
        }
        toPeer.notify_one();
        std::unique_lock<std::mutex> guard(lock);
        toCaller.wait(guard, [&] { return !peerTurn; });
    }
    const double elapsedUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    {
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
    }
    toPeer.notify_one();
    peer.join();
    state.counters["us_per_exchange"] = elapsedUs / double(state.iterations());
}
} // namespace

BENCHMARK(BM_TwoThreadHandOffs)->UseRealTime()->Unit(benchmark::kMicrosecond);
