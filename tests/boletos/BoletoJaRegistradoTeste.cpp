// A title whose boleto is live at the bank, asked for again: the operator
// chooses the second copy (nothing sent to the bank), a new boleto (the old
// one written off first; without the bank's word only when the operator
// insists, the old one kept as "SUBSTITUIDO"), or nothing. A slip whose bar
// code is not the one the bank registered is never printed.
#include "boletos/BancoOnlineDeTeste.h"
#include "boletos/RegrasBoleto.h"
#include "platform/fiscal/boleto/BancosBoleto.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
using TRoteiro = TApiDoBancoSimulada::TRoteiro;

class JaRegistrado : public Online {
protected:
    QList<TBoletoEmitido> Emitidos(const QList<int>& titulos) {
        QList<TBoletoEmitido> e;
        const QString msg = Emitir(titulos, &e);
        EXPECT_EQ(msg, QString()) << msg.toStdString();
        return e;
    }
    // The last dialog titled `titulo`.
    TPedidoDialogo Dialogo(const QString& titulo) const {
        for (qsizetype i = dialogos.size() - 1; i >= 0; --i)
            if (dialogos[i].titulo == titulo) return dialogos[i];
        return {};
    }
};

TEST_F(JaRegistrado, PerguntaComADescricaoESegundaViaNaoFalaComOBanco) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    ASSERT_EQ(Emitidos({10}).size(), 1);
    const QString nosso = banco_->Cobrancas()[0].nossoNumero;
    const QList<TBoletoEmitido> e = Emitidos({10, 11, 12});
    const TPedidoDialogo p = Dialogo(QString::fromUtf8("Boleto já registrado"));
    EXPECT_EQ(p.mensagem, QString::fromUtf8("1 dos 3 títulos selecionados já tem boleto registrado no Banco Inter."));
    EXPECT_EQ(p.botoes, (QStringList{"Cancelar", "Boleto novo", QString::fromUtf8("2ª via")}));
    EXPECT_EQ(p.padrao, 2);
    EXPECT_EQ(p.detalhes, QStringList{QString::fromUtf8("Título BOL 101 (boleto 101): R$ 100,00, vencimento 10/05/2026, Nosso Número ") +
                                      nosso});
    // Two new ones registered, the live one printed again from what the bank kept.
    EXPECT_EQ(banco_->Inclusoes(), 3);
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].Titulo, 10);
    EXPECT_EQ(e[0].Linha, banco_->Cobrancas()[0].linha);

    // One title alone, and the operator cancels: nothing happens.
    respostas = {QStringLiteral("Cancelar")};
    EXPECT_TRUE(Emitidos({11}).isEmpty());
    EXPECT_EQ(Dialogo(QString::fromUtf8("Boleto já registrado")).mensagem,
              QString::fromUtf8("Este título já tem boleto registrado no Banco Inter."));
    EXPECT_EQ(banco_->Inclusoes(), 3);
    EXPECT_TRUE(Estado(11).startsWith(QStringLiteral("R|")));
}

TEST_F(JaRegistrado, BoletoNovoBaixaOAnteriorERegistraOutroNumero) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    ASSERT_EQ(Emitidos({10}).size(), 1);
    respostas = {QStringLiteral("Boleto novo")};
    const QList<TBoletoEmitido> e = Emitidos({10});
    ASSERT_EQ(e.size(), 1);
    EXPECT_NE(e[0].NBoleto, 101);
    const QList<TApiDoBancoSimulada::TCobranca> c = banco_->Cobrancas();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].situacao, QStringLiteral("CANCELADO"));
    EXPECT_EQ(c[1].seuNumero, QString::number(e[0].NBoleto));
    EXPECT_EQ(Estado(10), QStringLiteral("R|Registrado online com sucesso"));
    EXPECT_EQ(Texto(QStringLiteral("select NBOLETO from CRECEBER where CODIGO = 10")), QString::number(e[0].NBoleto));
}

TEST_F(JaRegistrado, BaixaNaoConfirmadaSoEmiteOutroQuandoOOperadorInsiste) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    ASSERT_EQ(Emitidos({10}).size(), 1);
    banco_->RoteirizarBaixas({TRoteiro::Rejeitar, TRoteiro::Rejeitar});
    respostas = {QStringLiteral("Boleto novo"), QString::fromUtf8("Não emitir")};
    EXPECT_TRUE(Emitidos({10}).isEmpty());
    const TPedidoDialogo p = Dialogo(QString::fromUtf8("Baixa não confirmada"));
    EXPECT_EQ(p.mensagem, QString::fromUtf8("O banco não confirmou a baixa do boleto anterior do documento BOL 101."));
    EXPECT_TRUE(p.perigo);
    EXPECT_TRUE(p.detalhes.join('\n').contains(QString::fromUtf8("não pode ser cancelada"))) << p.detalhes.join('\n').toStdString();
    EXPECT_EQ(banco_->Inclusoes(), 1);
    EXPECT_TRUE(Estado(10).startsWith(QStringLiteral("P|")));

    respostas = {QStringLiteral("Boleto novo"), QStringLiteral("Emitir mesmo assim")};
    const QList<TBoletoEmitido> e = Emitidos({10});
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(banco_->Inclusoes(), 2);
    EXPECT_EQ(Gerenciador(10), QStringLiteral("SUBSTITUIDO,REGISTRADO"));
    EXPECT_EQ(Estado(10), QStringLiteral("R|Registrado online com sucesso"));
    EXPECT_EQ(Texto(QStringLiteral("select REGISTRO_ID_EXTERNO from CRECEBER where CODIGO = 10")), banco_->Cobrancas()[1].id);
    const QString log = LinhasDoLog(QStringLiteral("Financeiro")).join('\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Boleto novo SEM a baixa do anterior confirmada")));
    EXPECT_TRUE(log.contains(QStringLiteral("titulo 10: boleto 101 -> %1").arg(e[0].NBoleto))) << log.toStdString();
}

TEST_F(JaRegistrado, SegundaViaRecusadaQuandoOVencimentoMudou) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    ASSERT_EQ(Emitidos({10, 11}).size(), 2);
    Sql(QStringLiteral("update CRECEBER set DTVENCIMENTO = '2026-05-11' where CODIGO = 10"));
    const QList<TBoletoEmitido> e = Emitidos({10, 11});
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].Titulo, 11);
    const TPedidoDialogo p = Dialogo(QString::fromUtf8("2ª via do boleto"));
    EXPECT_EQ(p.mensagem, QString::fromUtf8("A 2ª via de 1 boleto(s) não saiu."));
    EXPECT_EQ(p.detalhes, QStringList{QString::fromUtf8("Título BOL 101: o título mudou depois do registro (o boleto registrado é de "
                                                        "R$ 100,00, com vencimento em 10/05/2026): use Boleto novo.")});
}

// The bank's account differs from the configuration: the boleto is registered
// but neither printed nor given as a second copy, and the operator is told
// which part differs.
struct TContaErrada {
    const char* tipo;
    int banco;
    const char* agencia;
    const char* cedente;
    const char* diferenca;
};

class CodigoQueNaoConfere : public JaRegistrado, public ::testing::WithParamInterface<TContaErrada> {};

TEST_P(CodigoQueNaoConfere, RegistradoMasNaoImpresso) {
    const TContaErrada& x = GetParam();
    Abrir(QString::fromLatin1(x.tipo), x.banco);
    banco_->DefinirContaDoCedente(QString::fromLatin1(x.agencia), QStringLiteral("1"), QString::fromLatin1(x.cedente));
    EXPECT_TRUE(Emitidos({10}).isEmpty());
    EXPECT_TRUE(Estado(10).startsWith(QStringLiteral("R|")));
    const QString banco = regras_boleto::NomeDoBanco(QString::fromLatin1(x.tipo));
    const QString diferenca = QString::fromUtf8(x.diferenca);
    EXPECT_EQ(Dialogo(QStringLiteral("Boleto")).mensagem,
              QString::fromUtf8("O boleto do documento 101 foi registrado no ") + banco +
                  QString::fromUtf8(", mas o código de barras que o sistema monta não é o da cobrança registrada, e por isso ele não "
                                    "foi impresso.\r\n\r\nNão bate com o banco: ") +
                  diferenca +
                  QString::fromUtf8(". Acerte em Financeiro > Boleto > Configuração e peça o boleto de novo: o registro no banco já "
                                    "existe e não é refeito.\r\n\r\nA linha digitável do banco está em Financeiro > Boleto > Boletos "
                                    "Emitidos, e o boleto, no painel do banco."));
    EXPECT_TRUE(Texto(QStringLiteral("select coalesce(PATH_PDF_BOLETO, '') from BOLETO_GERENCIADOR where FK_CRECEBER = 10")).isEmpty());
    // The second copy is refused for the same reason.
    EXPECT_TRUE(Emitidos({10}).isEmpty());
    EXPECT_EQ(Dialogo(QString::fromUtf8("2ª via do boleto")).detalhes,
              QStringList{QString::fromUtf8("Título BOL 101: o boleto que o sistema imprimiria não é o registrado no banco. Não bate "
                                            "com o banco: ") +
                          diferenca + QString::fromUtf8(". Acerte em Financeiro > Boleto > Configuração e peça a 2ª via de novo.")});
    EXPECT_EQ(banco_->Inclusoes(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Bancos, CodigoQueNaoConfere,
    ::testing::Values(TContaErrada{"cobBancoInter", 77, "4321", "4455667", "a agência (no banco 4321, na configuração 1234)"},
                      TContaErrada{"cobBancoC6", 336, "1234", "9988776",
                                   "o código do cedente (no banco 000009988776, na configuração 000004455667)"}));

TEST_F(JaRegistrado, ContaCertaImprimeOBoletoDoBanco) {
    // Both C6 Bank and Banco Inter: the code the system builds is the bank's.
    for (const auto& [tipo, banco] : {std::pair{"cobBancoC6", 336}, std::pair{"cobBancoInter", 77}}) {
        Abrir(QString::fromLatin1(tipo), banco);
        Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = null"));
        const QList<TBoletoEmitido> e = Emitidos({12});
        ASSERT_EQ(e.size(), 1) << tipo;
        EXPECT_EQ(e[0].CodigoBarras, banco_->Cobrancas()[0].codigoBarras) << tipo;
        EXPECT_TRUE(QFile::exists(e[0].Pdf)) << tipo;
    }
}

TEST(ConferenciaDoCodigo, CampoLivreDoBoletoRegistrado) {
    using boleto::TContaBoleto;
    const struct {
        TContaBoleto conta;
        const char* nosso;
        const char* livre;
    } casos[] = {
        {{77, "1234", "", "7654321", "0", "", "4455667", "1", ""}, "00000090001", "1234001445566700000090001"},
        {{336, "1234", "", "7654321", "0", "", "4455667", "1", ""}, "0000090001", "0000044556670000090001013"},
        {{336, "1234", "", "7654321", "0", "", "4455667", "1", "4"}, "90001", "0000044556670000090001014"},
        {{237, "1234", "5", "7654321", "0", "", "", "09", ""}, "52", "1234090000000005276543210"},
    };
    for (const auto& c : casos) EXPECT_EQ(boleto::CampoLivreRegistrado(c.conta, QLatin1String(c.nosso)), QLatin1String(c.livre));
    // A beneficiary code too long for the bank's layout is refused, not cut.
    EXPECT_THROW(boleto::CampoLivreRegistrado({77, "1234", "", "1", "0", "", "44556677", "1", ""}, QStringLiteral("1")), Excecao);
}

TEST(ConferenciaDoCodigo, LinhaParaCodigoEDiferencas) {
    using namespace regras_boleto;
    const QString codigo = boleto::MontarCodigoBarras(77, QDate(2026, 5, 10), 10000, QStringLiteral("1234001445566700000090001"));
    const QString linha = boleto::LinhaDigitavel(codigo);
    EXPECT_EQ(LinhaParaCodigoDeBarras(linha), codigo);
    EXPECT_EQ(LinhaParaCodigoDeBarras(boleto::LinhaFormatada(linha)), codigo);
    EXPECT_EQ(LinhaParaCodigoDeBarras(codigo), codigo);
    EXPECT_EQ(LinhaParaCodigoDeBarras(linha.left(46)), QString());
    EXPECT_EQ(LinhaParaCodigoDeBarras(QString()), QString());
    const QString outro = boleto::MontarCodigoBarras(77, QDate(2026, 5, 10), 10000, QStringLiteral("4321002445566800000090001"));
    EXPECT_EQ(DiferencasDoCodigoDeBarras(QStringLiteral("cobBancoInter"), outro, codigo),
              QString::fromUtf8("a agência (no banco 4321, na configuração 1234); a carteira (no banco 002, na configuração 001); "
                                "o código do cedente (no banco 4455668, na configuração 4455667)"));
    EXPECT_EQ(DiferencasDoCodigoDeBarras(QStringLiteral("cobBancoInter"), codigo, codigo), QString());
    EXPECT_EQ(DiferencasDoCodigoDeBarras(QStringLiteral("cobBradesco"), outro, codigo), QString());
    EXPECT_EQ(DiferencasDoCodigoDeBarras(QStringLiteral("cobBancoInter"), outro.left(43), codigo), QString());
}
}  // namespace
