// The computer identity with injected hardware anchors and a real file.
#include "core/connection/ArquivoIni.h"
#include "core/connection/IdentidadeComputador.h"
#include "support/Ambiente.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {
// Checks how a computer's identity is made, kept and replaced as its hardware changes. Maquina
// sets the network, board and disk values the program will read, Abrir plays a fresh start that
// loads the identity, and Chave reads what was written to the ini file. Tests change the machine
// between two calls of Abrir and compare the id before and after.
class Identidade : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        Maquina({"aa:bb:cc:00:11:22"}, "BRD-123456", "DSK-987654");
    }
    // The anchor reader and the loaded identity live outside the fixture, so they are cleared here
    // or the next test would inherit them.
    void TearDown() override {
        DefinirLeitorDeAncoras({});
        EsquecerIdentidadeComputador();
        TesteComPasta::TearDown();
    }
    void Maquina(QStringList macs, QString placa, QString disco) {
        // Captures by copy, because the reader is called after Maquina has returned.
        DefinirLeitorDeAncoras([=] { return TAncorasMaquina{macs, placa, disco}; });
    }
    // A new run of the program in the same folder.
    void Abrir() {
        // Without forgetting first, the identity already in memory could hide what the file holds.
        EsquecerIdentidadeComputador();
        CarregarIdentidadeComputador();
    }
    QString Chave(const QString& k) { return TSecaoIni::Ler(NaPasta("IdComputador.ini"), "Computador").Valor(k); }
};
}

TEST(ImpressaoDaMaquina, FormatoENormalizacao) {
    // The first two addresses are one after trimming and upper-casing, so two remain, sorted and
    // joined with ";" before the hash, of which 8 hex digits are kept. The filler board text and
    // the one-letter disk count as no value and give "-".
    const QString i = ImpressaoDe({{"aa:bb:cc:00:11:22", " AA:BB:CC:00:11:22 ", "02:00:00:00:00:01"}, " to be filled by o.e.m. ", "x"});
    const QString esperado = QStringLiteral("M:") +
                             QCryptographicHash::hash("02:00:00:00:00:01;AA:BB:CC:00:11:22", QCryptographicHash::Sha256)
                                 .toHex()
                                 .left(8) +
                             ";B:-;D:-";
    EXPECT_EQ(i, esperado);
    EXPECT_EQ(ImpressaoDe({}), "M:-;B:-;D:-");
    for (const char* marcador : {"DEFAULT STRING", "None", "0", "NotApplicable", "INVALID", "ab"})
        EXPECT_EQ(NormalizarAncora(marcador), "") << marcador;
    EXPECT_EQ(NormalizarAncora(" wd 123 x "), "WD123X");
}

TEST(ImpressaoDaMaquina, MesmaMaquinaComDuasDasTresPartes) {
    // Two equal parts of three are enough; one is not.
    EXPECT_TRUE(MesmaMaquina("M:1;B:2;D:3", "M:1;B:2;D:9"));
    EXPECT_FALSE(MesmaMaquina("M:1;B:2;D:3", "M:1;B:8;D:9"));
    EXPECT_FALSE(MesmaMaquina("M:1;B:-;D:3", "M:1;B:-;D:9"));  // "-" is no value
    EXPECT_FALSE(MesmaMaquina("M:-;B:-;D:-", "M:-;B:-;D:-"));
    EXPECT_TRUE(MesmaImpressao("M:-;B:-;D:-", "M:1;B:2;D:3"));  // an empty fingerprint matches anything
    EXPECT_TRUE(MesmaImpressao("m:AB;b:2;d:3", "M:ab;B:2;D:3"));
}

TEST_F(Identidade, PrimeiraVezCriaOArquivo) {
    Abrir();
    const QString id = IdDoNoDesteComputador();
    // 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(id.size(), 38);
    EXPECT_TRUE(id.startsWith('{') && id == id.toUpper());
    EXPECT_EQ(Chave("Id"), id);
    EXPECT_EQ(Chave("Impressao"), ImpressaoDaMaquina());
    EXPECT_FALSE(Chave("Criado").isEmpty());
    EXPECT_EQ(LinhasDoLog("Conexao").filter("identidade nova " + id).size(), 1);
    Abrir();
    EXPECT_EQ(IdDoNoDesteComputador(), id);
}

TEST_F(Identidade, PastaCopiadaParaOutraMaquinaGanhaIdNovoComOrigem) {
    Abrir();
    const QString antigo = IdDoNoDesteComputador();
    // Only the network address still matches, one part of three, so this counts as another machine
    // and the old id is kept as the origin.
    Maquina({"aa:bb:cc:00:11:22"}, "OUTRA-PLACA", "OUTRO-DISCO");
    Abrir();
    EXPECT_NE(IdDoNoDesteComputador(), antigo);
    EXPECT_EQ(OrigemDaIdentidade(), antigo);
    EXPECT_EQ(Chave("Origem"), antigo);
    EXPECT_EQ(LinhasDoLog("Conexao").filter("a instalacao veio de outra maquina (" + antigo).size(), 1);
}

TEST_F(Identidade, DiscoTrocadoMantemIdEReescreveImpressao) {
    Abrir();
    const QString id = IdDoNoDesteComputador();
    // Network and board still match, so the id stays. The stored fingerprint is brought up to
    // date, so the next change is compared with the present disk.
    Maquina({"aa:bb:cc:00:11:22"}, "BRD-123456", "DISCO-NOVO");
    Abrir();
    EXPECT_EQ(IdDoNoDesteComputador(), id);
    EXPECT_EQ(Chave("Impressao"), ImpressaoDaMaquina());
}

TEST_F(Identidade, ArquivoSemImpressaoGuardaOIdEGravaAImpressao) {
    // An id with no fingerprint has nothing to be compared with, so it is kept and the fingerprint
    // added.
    GravarTexto(NaPasta("IdComputador.ini"), "[Computador]\r\nId={11111111-2222-3333-4444-555555555555}\r\n");
    Abrir();
    EXPECT_EQ(IdDoNoDesteComputador(), "{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(Chave("Impressao"), ImpressaoDaMaquina());
}
