// What a boleto charges when paid late, as the configuration sets it: typed
// in the configuration (bad input refused, nothing written), sent to the
// banks that register online, and printed on the slip's instructions.
#include "boletos/BancoOnlineDeTeste.h"
#include "boletos/EdicaoConfigCobranca.h"
#include "boletos/RegrasBoleto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
class Encargos : public Online {
protected:
    // The body of the last request the bank took at `caminho`.
    QJsonObject Corpo(const QString& caminho) const {
        QJsonObject o;
        for (const HttpsDeTeste::TPedido& p : banco_->Pedidos())
            if (p.metodo == "POST" && p.caminho.startsWith(caminho)) o = QJsonDocument::fromJson(p.corpo).object();
        return o;
    }
};

TEST_F(Encargos, MultaEJurosVaoNoRegistroOnline) {
    const struct {
        const char* tipo;
        int banco;
        const char* caminho;
        const char* json;  // the members the bank reads, compact
    } casos[] = {
        {"cobBancoInter", 77, "/cobranca/v3/cobrancas",
         R"({"codigo":"PERCENTUAL","taxa":2.5}|{"codigo":"TAXAMENSAL","taxa":1})"},
        {"cobBancoAsaas", 461, "/v3/payments", R"({"value":2.5}|{"value":1})"},
        {"cobBancoCora", 403, "/v2/invoices", R"({"rate":2.5}|{"rate":1})"},
    };
    for (const auto& c : casos) {
        Abrir(QString::fromLatin1(c.tipo), c.banco);
        Sql(QStringLiteral("update CBR_CONFIG set PERC_MULTA = 2.5, PERC_JUROS_MES = 1, DIAS_PROTESTO = 0"));
        Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = null"));
        ASSERT_EQ(Emitir({12}), QString()) << c.tipo;
        QJsonObject o = Corpo(QString::fromLatin1(c.caminho));
        if (QLatin1String(c.tipo) == QLatin1String("cobBancoCora")) o = o.value(QLatin1String("payment_terms")).toObject();
        const bool inter = QLatin1String(c.tipo) == QLatin1String("cobBancoInter");
        const QJsonObject multa = o.value(QLatin1String(inter ? "multa" : "fine")).toObject();
        const QJsonObject juros = o.value(QLatin1String(inter ? "mora" : "interest")).toObject();
        EXPECT_EQ(QString::fromUtf8(QJsonDocument(multa).toJson(QJsonDocument::Compact) + "|" +
                                    QJsonDocument(juros).toJson(QJsonDocument::Compact)),
                  QString::fromLatin1(c.json))
            << c.tipo;
    }
    // Without them, nothing is sent.
    Abrir(QStringLiteral("cobBancoInter"), 77);
    Sql(QStringLiteral("update CBR_CONFIG set PERC_MULTA = 0, PERC_JUROS_MES = 0"));
    Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = null"));
    ASSERT_EQ(Emitir({11}), QString());
    EXPECT_FALSE(Corpo(QStringLiteral("/cobranca/v3/cobrancas")).contains(QLatin1String("multa")));
    EXPECT_FALSE(Corpo(QStringLiteral("/cobranca/v3/cobrancas")).contains(QLatin1String("mora")));
}

TEST_F(Encargos, ConfiguracaoRecusaEntradaRuim) {
    const char* ruins[][3] = {{"-1", "0", "0"},   {"101", "0", "0"}, {"2,555", "0", "0"}, {"abc", "0", "0"},
                              {"0", "1e3", "0"},  {"0", "0", "100"}, {"0", "0", "-5"},   {"0", "0", "٣"}};
    for (const auto& r : ruins) {
        TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
        e.Multa = QString::fromUtf8(r[0]);
        e.JurosMes = QString::fromUtf8(r[1]);
        e.DiasProtesto = QString::fromUtf8(r[2]);
        EXPECT_THROW(GravarConfigCobranca(*dados, e), Excecao) << r[0] << " " << r[1] << " " << r[2];
    }
    EXPECT_EQ(Texto(QStringLiteral("select PERC_MULTA || '|' || PERC_JUROS_MES || '|' || DIAS_PROTESTO from CBR_CONFIG")),
              QStringLiteral("0.00|0.00|0"));
    TEdicaoConfigCobranca e = LerEdicaoConfigCobranca(*dados);
    e.Multa = QStringLiteral("2,5");
    e.JurosMes = QStringLiteral("1");
    e.DiasProtesto = QStringLiteral("10");
    GravarConfigCobranca(*dados, e);
    EXPECT_EQ(Texto(QStringLiteral("select PERC_MULTA || '|' || PERC_JUROS_MES || '|' || DIAS_PROTESTO from CBR_CONFIG")),
              QStringLiteral("2.50|1.00|10"));
    const TEdicaoConfigCobranca lida = LerEdicaoConfigCobranca(*dados);
    EXPECT_EQ(lida.Multa, QStringLiteral("2,5"));
    EXPECT_EQ(lida.DiasProtesto, QStringLiteral("10"));
}

TEST(InstrucoesDeAtraso, LinhasDoBoleto) {
    using regras_boleto::InstrucoesDeAtraso;
    EXPECT_EQ(InstrucoesDeAtraso(Decimal(250, 2), Decimal(1, 0), 5),
              (QStringList{QString::fromUtf8("Após o vencimento, cobrar multa de 2,50%."),
                           QString::fromUtf8("Após o vencimento, cobrar juros de 1,00% ao mês."),
                           QString::fromUtf8("Sujeito a protesto 5 dia(s) corrido(s) após o vencimento.")}));
    EXPECT_TRUE(InstrucoesDeAtraso(Decimal(), Decimal(), 0).isEmpty());
}
}  // namespace
