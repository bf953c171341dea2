// A note's check on a pool thread beside its signature on the caller's: who
// wins when one side fails, that neither is left running on the caller's data,
// and that a task offered before its input exists never runs without it.
#include "platform/fiscal/AoMesmoTempo.h"

#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {
// Waits for another thread's step; a machine that never schedules it fails
// the test instead of hanging it.
void Aguardar(const std::atomic<bool>& passo) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!passo.load()) {
        if (std::chrono::steady_clock::now() > limite) throw std::runtime_error("o outro lado nunca chegou");
        std::this_thread::yield();
    }
}

// About a millisecond of writing into `dados`, so a side still at it after
// the call returned is caught.
void Trabalhar(std::vector<long>& dados) {
    for (int volta = 0; volta < 20; ++volta)
        for (size_t i = 0; i < dados.size(); ++i) dados[i] = dados[i] * 31 + long(i) + volta;
}

std::string Texto(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    }
}
}  // namespace

// Each side fails while the other is still running; the call ends only after
// both ended, and the pool side's failure (the check's) wins.
TEST(AoMesmoTempo, QuandoUmLadoFalhaOOutroAcabaAntesEOLadoDoPoolVence) {
    struct TCaso {
        const char* nome;
        bool ladoFalha, aquiFalha;
        const char* vence;
    };
    const TCaso casos[] = {
        {"o lado do pool falha enquanto o daqui roda", true, false, "lado"},
        {"o daqui falha enquanto o do pool roda", false, true, "aqui"},
        {"os dois falham", true, true, "lado"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::atomic<bool> ladoComecou{false}, ladoTerminou{false}, aquiTerminou{false}, aquiFalhou{false};
        std::atomic<bool> ladoFalhou{false};
        std::thread::id threadDoLado;
        std::exception_ptr erro;
        try {
            std::vector<long> dadosDoLado(50000, 1), dadosDaqui(50000, 2);
            PrepararEFazerAoLado(
                [&] {
                    threadDoLado = std::this_thread::get_id();
                    ladoComecou = true;
                    if (c.aquiFalha) Aguardar(aquiFalhou);
                    Trabalhar(dadosDoLado);
                    ladoTerminou = true;
                    if (c.ladoFalha) {
                        ladoFalhou = true;
                        throw std::runtime_error("lado");
                    }
                },
                [] { return true; },
                [&] {
                    Aguardar(ladoComecou);
                    if (c.ladoFalha && !c.aquiFalha) Aguardar(ladoFalhou);
                    Trabalhar(dadosDaqui);
                    aquiTerminou = true;
                    if (c.aquiFalha) {
                        aquiFalhou = true;
                        throw std::runtime_error("aqui");
                    }
                });
        } catch (...) {
            erro = std::current_exception();
            EXPECT_TRUE(ladoTerminou.load()) << "saiu com o lado do pool ainda rodando";
            EXPECT_TRUE(aquiTerminou.load());
        }
        ASSERT_TRUE(erro);
        EXPECT_EQ(Texto(erro), c.vence);
        EXPECT_NE(threadDoLado, std::this_thread::get_id());
    }
}

// The tree's way (the check here, the signature on the pool): the check
// fails while the signature is running; its failure is what the caller gets,
// once the signature has ended.
TEST(AoMesmoTempo, AFalhaDaquiSaiDepoisQueOLadoAcaba) {
    std::atomic<bool> ladoComecou{false}, ladoTerminou{false}, aquiFalhou{false};
    try {
        std::vector<long> dados(50000, 1);
        FazerAoLado(
            [&] {
                ladoComecou = true;
                Aguardar(aquiFalhou);
                Trabalhar(dados);
                ladoTerminou = true;
            },
            [&] {
                Aguardar(ladoComecou);
                aquiFalhou = true;
                throw std::runtime_error("aqui");
            });
        ADD_FAILURE() << "a falha daqui se perdeu";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "aqui");
        EXPECT_TRUE(ladoTerminou.load()) << "saiu com o lado do pool ainda rodando";
    }
}

// Nothing made for the task (no input, or the making failed) after a pool
// thread may already have taken it: it is let go unrun and the call returns.
TEST(AoMesmoTempo, SemEntradaATarefaOferecidaNuncaRoda) {
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "o preparo falha" : "o preparo nao faz entrada");
        std::atomic<int> rodou{0};
        for (int vez = 0; vez < 40; ++vez) {
            bool feita = true;
            try {
                feita = PrepararEFazerAoLado(
                    [&] { ++rodou; },
                    [&] {
                        // What a note's text costs, long enough for a pool
                        // thread to wake and take the task.
                        std::string texto;
                        for (int i = 0; i < 20000; ++i) texto += std::to_string(i * 7919);
                        if (falha) throw std::runtime_error("preparo");
                        return texto.empty();   // never empty: no input
                    },
                    [&] { ++rodou; });
                EXPECT_FALSE(falha);
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(falha);
                EXPECT_STREQ(e.what(), "preparo");
            }
            EXPECT_FALSE(feita && !falha);
        }
        EXPECT_EQ(rodou.load(), 0);
    }
}

// With every pool thread busy the caller does it all, in order: its own
// share, then the task; and the task's failure still wins.
TEST(AoMesmoTempo, ComOPoolOcupadoOChamadorFazTudo) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int maximo = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    std::binary_semaphore solta(0);
    std::atomic<bool> ocupado{false};
    pool->start([&] {
        ocupado = true;
        solta.acquire();
    });
    Aguardar(ocupado);
    std::vector<std::string> ordem;
    std::thread::id threadDoLado;
    try {
        PrepararEFazerAoLado(
            [&] {
                threadDoLado = std::this_thread::get_id();
                ordem.push_back("lado");
                throw std::runtime_error("lado");
            },
            [&] {
                ordem.push_back("preparo");
                return true;
            },
            [&] { ordem.push_back("aqui"); });
        ADD_FAILURE() << "a falha do lado se perdeu";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "lado");
    }
    solta.release();
    pool->waitForDone();
    pool->setMaxThreadCount(maximo);
    EXPECT_EQ(ordem, (std::vector<std::string>{"preparo", "aqui", "lado"}));
    EXPECT_EQ(threadDoLado, std::this_thread::get_id());
}
