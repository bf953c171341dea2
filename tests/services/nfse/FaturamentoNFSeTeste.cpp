// An order's services billed as NFS-e against the national issuer simulated
// on loopback: one signed DPS per LC116 code, the issuer's automatic re-sends,
// refusals and lost answers recorded without a second note, a refused record
// billed again under its own code and RPS, and the refusals before anything
// is written.
#include "services/nfse/LojaNFSeNacional.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {
// xmlsec1 itself checks the signature of a DPS file.
bool Xmlsec1ConfereDPS(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--insecure"), QStringLiteral("--id-attr:Id"),
                                        QStringLiteral("http://www.sped.fazenda.gov.br/nfse:infDPS"), arquivo});
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int Contar(const QStringList& dps, const QString& trecho) {
    int n = 0;
    for (const QString& x : dps) n += x.contains(trecho) ? 1 : 0;
    return n;
}
}  // namespace

TEST_F(LojaNFSeNacional, UmaNotaPorCodigoLC116ComAsLinhasLigadas) {
    Servico(1, "7.02", "2", "50");
    Servico(2, "14.01", "1", "80");
    Servico(3, "7.02", "1", "30");
    const TResultadoNFSeOS r = Faturar();
    EXPECT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(r.Emitidas, 2);
    EXPECT_EQ(r.ComErro, 0);
    EXPECT_EQ(r.Mensagem.toStdString(), "LC116 7.02: NFS-e 1 autorizada.\r\nLC116 14.01: NFS-e 2 autorizada.\r\n");
    EXPECT_EQ(Registros(), "2|1,2|2");
    EXPECT_EQ(Texto("select list(D.FK_OS_DETALHE || ':' || M.COD_SERVICO_LC116 || ':' || M.VALOR_SERVICOS, ',') from "
                    "(select * from NFSE_DETALHE order by FK_OS_DETALHE) D join NFSE_MASTER M on M.CODIGO = D.FK_NFSE"),
              "1:7.02:130.00,2:14.01:80.00,3:7.02:130.00");
    EXPECT_EQ(Texto("select list(char_length(CHAVE_NACIONAL), ',') from NFSE_MASTER"), "50,50");
    EXPECT_EQ(Texto("select AMBIENTE from NFSE_MASTER where NUMERO_RPS = 1"), "0");
    const QStringList dps = sim->Recebidas();
    ASSERT_EQ(dps.size(), 2);
    EXPECT_TRUE(dps[0].contains("<cTribNac>070201</cTribNac>"));
    EXPECT_TRUE(dps[1].contains("<cTribNac>140101</cTribNac>"));
    EXPECT_TRUE(dps[0].contains("<vServ>130.00</vServ>"));
    // Each DPS sent checks with xmlsec1 itself.
    for (int i = 0; i < dps.size(); ++i) {
        const QString arquivo = QDir(certificados.path()).filePath(QStringLiteral("dps%1.xml").arg(i));
        CertificadosDeTeste::Gravar(arquivo, dps[i].toUtf8());
        EXPECT_TRUE(Xmlsec1ConfereDPS(arquivo)) << i;
    }
    // The lines are on live notes: nothing is left to bill.
    const TResultadoNFSeOS outra = Faturar();
    EXPECT_FALSE(outra.Sucesso);
    EXPECT_EQ(outra.Mensagem.toStdString(), "Nenhum servico pendente de NFS-e nesta OS.");
    EXPECT_EQ(sim->Notas().size(), 2);
}
