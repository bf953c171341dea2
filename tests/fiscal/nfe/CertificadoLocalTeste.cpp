// The company certificates of this computer: PKCS#12 files of a folder.
#include "fiscal/nfe/CertificadoLocal.h"
#include "platform/fiscal/CertificadosDeTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Four files back these tests: a valid and an expired certificate of one company, a third with
// another password, and a text file. The tests reach entries by index, so they rely on the valid
// one being listed before the expired one.
class Certificados : public ::testing::Test {
protected:
    void SetUp() override {
        CertificadosDeTeste::Gravar(dir.filePath("a-valido.pfx"),
                                    CertificadosDeTeste::Pfx("11222333000181", "LOJA TESTE LTDA", "senha", vence));
        CertificadosDeTeste::Gravar(dir.filePath("b-vencido.pfx"),
                                    CertificadosDeTeste::Pfx("11222333000181", "LOJA TESTE LTDA", "senha",
                                                             QDateTime::currentDateTimeUtc().addDays(-10)));
        CertificadosDeTeste::Gravar(dir.filePath("c-outra-senha.pfx"),
                                    CertificadosDeTeste::Pfx("99888777000161", "OUTRA", "outra"));
        CertificadosDeTeste::Gravar(dir.filePath("leia-me.txt"), "nada");
    }
    QTemporaryDir dir;
    // A fixed date lets the expected line be written out in full. Noon UTC is still 15 March from
    // UTC-12 to UTC+11, so the printed day does not depend on the machine's zone.
    QDateTime vence = QDateTime(QDate(2028, 3, 15), QTime(12, 0), Qt::UTC);
};
}  // namespace

TEST_F(Certificados, ListaMostraCNPJVencimentoEOVencido) {
    const QList<TCertificadoInstalado> lista = CertificadoLocal::Listar(dir.path(), "senha");
    // Four files give two entries: the one "senha" does not open and the text file are left out
    // without an error. ASSERT stops here because the lines below index 0 and 1.
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].CNPJ, "11222333000181");
    EXPECT_EQ(lista[0].Titular, "LOJA TESTE LTDA");
    EXPECT_FALSE(lista[0].Serie.isEmpty());
    EXPECT_EQ(CertificadoLocal::LinhaDaLista(lista[0]), "LOJA TESTE LTDA | CNPJ 11222333000181 | vence em 15/03/2028");
    EXPECT_TRUE(CertificadoLocal::LinhaDaLista(lista[1]).contains("| VENCIDO em "));
    EXPECT_TRUE(CertificadoLocal::CertificadoVencido(lista[1]));
}

TEST_F(Certificados, SerieVencidaTrocadaPeloNovoDaEmpresa) {
    const QList<TCertificadoInstalado> lista = CertificadoLocal::Listar(dir.path(), "senha");
    // Asks for the expired serial and gives the CNPJ with punctuation, while the certificate
    // carries bare digits, so the match must ignore the punctuation.
    const TConfigCertificado cfg =
        CertificadoLocal::MontarConfigCertificado(lista[1].Serie, "", "senha", "11.222.333/0001-81", 1);
    const TCertificadoDoComputador d = CertificadoLocal::DecidirCertificado(lista, cfg);
    EXPECT_EQ(d.Origem, TOrigemCertificado::ocCNPJ);
    EXPECT_TRUE(d.SerieVencida);
    EXPECT_EQ(d.ArquivoPFX, lista[0].Arquivo);
    // The severity is 1 when another certificate replaces the chosen one, 0 when the chosen one is
    // used and 2 when there is none.
    EXPECT_EQ(CertificadoLocal::GravidadeCertificado(cfg, d), 1);
    EXPECT_TRUE(CertificadoLocal::DescreverCertificadoDoComputador(cfg, d)
                    .startsWith("O certificado escolhido na Central venceu; este computador usa o novo da empresa: "));
    // The configured serial, valid: used as is.
    const TConfigCertificado cfg2 = CertificadoLocal::MontarConfigCertificado(lista[0].Serie, "", "senha", "", 1);
    EXPECT_EQ(CertificadoLocal::DecidirCertificado(lista, cfg2).Origem, TOrigemCertificado::ocSerie);
    EXPECT_EQ(CertificadoLocal::GravidadeCertificado(cfg2, CertificadoLocal::DecidirCertificado(lista, cfg2)), 0);
    // Nothing of the company and no file.
    const TConfigCertificado nada = CertificadoLocal::MontarConfigCertificado("", "", "", "55444333000122", 1);
    // No listed certificate has this CNPJ, and serial and file are empty, so every way of choosing
    // one fails.
    const TCertificadoDoComputador n = CertificadoLocal::DecidirCertificado(lista, nada);
    EXPECT_EQ(n.Origem, TOrigemCertificado::ocNenhum);
    EXPECT_EQ(CertificadoLocal::DescreverCertificadoDoComputador(nada, n), "Falta escolher o arquivo .pfx do certificado.");
    EXPECT_EQ(CertificadoLocal::GravidadeCertificado(nada, n), 2);
}
