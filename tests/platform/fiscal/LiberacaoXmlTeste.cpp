// Documents let go are freed on a thread of their own. Each case runs in a
// child process: it watches every document libxml2 frees (a callback that
// libxml2 only installs on threads started after it is set) and holds the
// freeing thread on a gate, so the queue's state is known without waiting
// on the clock.
#include "NotasDeTeste.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"
#include "support/Filho.h"

#include <QProcess>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/tree.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {
struct TObservacao {
    std::thread::id principal = std::this_thread::get_id();
    std::atomic<int> liberados{0}, naHora{0};
    std::mutex trava;
    std::condition_variable mudou;
    bool portaoAberto = false, retido = false;
};
TObservacao* g_obs = nullptr;

// libxml2 calls it at the start of every xmlFreeDoc (and for every node).
// The first document freed off the main thread waits at the gate.
void AoLiberar(xmlNode* no) {
    if (no->type != XML_DOCUMENT_NODE) return;
    TObservacao& o = *g_obs;
    if (std::this_thread::get_id() == o.principal) {
        ++o.naHora;
    } else {
        std::unique_lock<std::mutex> l(o.trava);
        if (!o.retido) {
            o.retido = true;
            o.mudou.notify_all();
            o.mudou.wait(l, [&] { return o.portaoAberto; });
        }
    }
    ++o.liberados;
}

void AbrirPortao() {
    std::lock_guard<std::mutex> l(g_obs->trava);
    g_obs->portaoAberto = true;
    g_obs->mudou.notify_all();
}

// Lets go of one document and waits until the freeing thread holds it at the gate.
void SoltarERetiver(TDocXml doc) {
    doc.reset();
    std::unique_lock<std::mutex> l(g_obs->trava);
    g_obs->mudou.wait(l, [] { return g_obs->retido; });
}

void Observar() {
    g_obs = new TObservacao;
    xmlThrDefDeregisterNodeDefault(AoLiberar);
    xmlDeregisterNodeDefault(AoLiberar);
}

// Written at the very end of the process, after every other exit handler.
void Relatar() {
    char linha[64];
    const int n = std::snprintf(linha, sizeof linha, "LIBERADOS %d NA HORA %d\n", g_obs->liberados.load(),
                                g_obs->naHora.load());
    if (write(STDOUT_FILENO, linha, size_t(n)) < 0) std::_Exit(3);
}

QString SaidaDoFilho(const char* rotina) {
    QProcess filho;
    IniciarFilho(filho, QString::fromLatin1(rotina), {});
    EXPECT_TRUE(filho.waitForFinished(120000));
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho.exitCode(), 0);
    return QString::fromUtf8(filho.readAllStandardOutput());
}
}  // namespace

// Ten notes let go just before the program ends: the end waits for all of
// them to be freed (libxml2 cleans up right after), none is left behind.
FILHO_DE_TESTE(NotasSoltasNoFimDoPrograma) {
    Observar();
    std::atexit(Relatar);   // before the freeing thread's handler: runs after it
    SoltarERetiver(MontarXmlNFe(NotasDeTeste::NFCeDeItens(50)));
    std::atexit(AbrirPortao);   // after it: runs first
    for (int i = 0; i < 9; ++i) MontarXmlNFe(NotasDeTeste::NFCeDeItens(50));
    return 0;
}

TEST(LiberacaoXml, OsDocumentosSoltosSaoLiberadosAntesDoFimDoPrograma) {
    EXPECT_EQ(SaidaDoFilho("NotasSoltasNoFimDoPrograma").trimmed().toStdString(), "LIBERADOS 10 NA HORA 0");
}

// With the freeing thread held, the queue fills up to its limit; past it,
// whoever lets go of a document frees it on the spot.
FILHO_DE_TESTE(FilaDeLiberacaoCheia) {
    Observar();
    SoltarERetiver(TDocXml(xmlNewDoc(BAD_CAST "1.0")));
    for (int i = 0; i < LimiteLiberacoesPendentes + 5; ++i) TDocXml(xmlNewDoc(BAD_CAST "1.0"));
    std::printf("NA HORA %d\n", g_obs->naHora.load());
    std::fflush(stdout);
    AbrirPortao();
    return 0;
}

TEST(LiberacaoXml, ComAFilaCheiaQuemSoltaLibera) {
    EXPECT_EQ(SaidaDoFilho("FilaDeLiberacaoCheia").trimmed().toStdString(), "NA HORA 5");
}
