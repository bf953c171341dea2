// The DANFSE PDF of an ISSNet city's note (its web service simulated on
// loopback) when the record lacks its key or its XML.
#include "services/nfse/LojaNFSeISSNet.h"

#include <QFileInfo>

namespace {
class DanfseISSNet : public LojaNFSeISSNet {};
}  // namespace

// The DANFSE of a note without its key in production consults the note
// first (the record takes it again); a record without its XML is printed
// from a fresh consult by RPS, and a city that does not answer it gives the
// reason, with no PDF.
TEST_F(DanfseISSNet, DanfseSemXmlConsultaAPrefeituraAntes) {
    Servico(1, "7.02");
    ASSERT_TRUE(Faturar().Sucesso);
    const int registro = UltimoRegistro();
    const struct {
        const char* nome;
        bool homologacao;      // the company and the record (no consult of the note first)
        bool prefeituraFora;   // the city does not answer the consult by RPS
        bool gera;
        const char* operacao;   // the consult the DANFSE made
        const char* mensagem;   // start of the refusal
    } casos[] = {
        {"producao", false, false, true, "ConsultarNfsePorFaixa", ""},
        {"homologacao", true, false, true, "ConsultarNfsePorRps", ""},
        {"prefeitura fora", true, true, false, "ConsultarNfsePorRps",
         "O XML gravado nao permitiu montar a DANFSE e a consulta na prefeitura falhou:\r\n"},
    };
    for (const auto& c : casos) {
        Sql(QStringLiteral("update EMPRESA set NFSE_AMBIENTE = '%1' where CODIGO = 1").arg(c.homologacao ? 1 : 0));
        Sql(QStringLiteral("update NFSE_MASTER set XML = null, AMBIENTE = '%1' where CODIGO = %2").arg(c.homologacao ? 1 : 0).arg(registro));
        DescartarDmNFSe();
        if (c.prefeituraFora) sim->ResponderBruto(503, "<html><head><title>Manutencao</title></head></html>");
        const auto antes = sim->Pedidos().size();
        QString arquivo, msg;
        EXPECT_EQ(DmNFSe(*dados).GerarPDF(registro, arquivo, msg), c.gera) << c.nome << " | " << msg.toStdString();
        sim->ResponderBruto(0, {});
        EXPECT_TRUE(*c.mensagem ? msg.startsWith(QString::fromUtf8(c.mensagem)) : msg.isEmpty()) << c.nome << " | " << msg.toStdString();
        EXPECT_EQ(QFileInfo::exists(arquivo), c.gera) << c.nome;
        const auto pedidos = sim->Pedidos();
        bool consultou = false;
        for (auto i = antes; i < pedidos.size(); ++i) consultou = consultou || pedidos[i].corpo.contains(c.operacao);
        EXPECT_TRUE(consultou) << c.nome;
        EXPECT_EQ(Texto(QStringLiteral("select XML from NFSE_MASTER where CODIGO = %1").arg(registro)).isEmpty(), c.homologacao || c.prefeituraFora)
            << c.nome;
        EXPECT_EQ(Registro(), "2|31") << c.nome;
    }
}
