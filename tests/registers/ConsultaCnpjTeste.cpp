// The company look-up by CNPJ against the registry service simulated on
// loopback, the reading of its answers, and the person editor's F2 that fills
// the record from it.
#include "platform/base/PastaDoPrograma.h"
#include "registers/ConsultaCnpj.h"
#include "registers/telas/FrmCadPessoa.h"
#include "registers/telas/TelaFinanceira.h"
#include "sim/cadastro/ConsultaCadastroSimulada.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// These tests follow a CNPJ look-up from the raw answer to the filled screen. The first two hand
// status codes and bodies straight to InterpretarRespostaCNPJ, with no request made: an empty
// return means the person was filled, other text is the refusal to show. The fixture then writes
// the simulator's addresses into Servicos.ini, so BuscaCNPJ and the editor send their requests to
// it and the test can read back which paths were asked. In the editor the CNPJ answer fills the
// fields first and the postal code answer then overrides the address, so each F2 needs both
// answers registered beforehand.
TEST(RespostaCnpj, CadaStatusComSeuTexto) {
    const struct {
        int status;
        QByteArray corpo;
        const char* inicio;
    } casos[] = {
        {200, "[{\"razao_social\":\"X\"}]", "O serviço de consulta de CNPJ devolveu uma resposta que não deu para ler."},
        {200, "texto solto", "O serviço de consulta de CNPJ devolveu uma resposta que não deu para ler."},
        {200, "  ", "O serviço de consulta de CNPJ devolveu uma resposta que não deu para ler."},
        {200, "{\"razao_social\":null}", "O serviço de consulta não devolveu os dados deste CNPJ."},
        {400, "{}", "O serviço de consulta recusou este CNPJ como inválido."},
        {404, "{\"message\":\"x\"}", "CNPJ não encontrado na base pública da Receita."},
        {429, "", "Muitas consultas de CNPJ em pouco tempo"},
        {503, "<html>", "O serviço de consulta de CNPJ está indisponível no momento (código 503)."},
    };
    // A new TPessoa for each case keeps one case's leftovers from hiding or faking a fill in the
    // next.
    for (const auto& c : casos) {
        TPessoa p;
        // Only the start is compared, since the 429 entry holds just the opening words of its
        // message.
        EXPECT_TRUE(InterpretarRespostaCNPJ(c.status, c.corpo, p).startsWith(QString::fromUtf8(c.inicio)))
            << c.status << " " << c.corpo.constData();
        // A refused answer must leave the record untouched. The first case shows why: its array
        // does contain a razao_social of X, which must not leak into the person.
        EXPECT_TRUE(p.razao.isEmpty());
    }
}

TEST(RespostaCnpj, SociosJuntosENuloVazio) {
    TPessoa p;
    // One body mixes the awkward shapes: a null trade name, a numeric cnae_fiscal and a loose
    // string among the partners.
    const QByteArray corpo = R"({"razao_social":"Boa Vista Ltda","nome_fantasia":null,"descricao_tipo_de_logradouro":"RUA",
        "logradouro":"DAS FLORES","cep":"66.010-000","cnae_fiscal":4711302,
        "qsa":[{"nome_socio":"ANA SILVA"},"solto",{"nome_socio":"BETO SOUZA"}]})";
    EXPECT_TRUE(InterpretarRespostaCNPJ(200, corpo, p).isEmpty());
    // The string "solto" is skipped without leaving an empty place between commas, so three
    // elements give two names.
    EXPECT_EQ(p.socioAdministrador, QStringLiteral("ANA SILVA, BETO SOUZA"));
    EXPECT_EQ(p.fantasia, QString());
    // The street type and the street name arrive as separate fields and are joined by one space.
    EXPECT_EQ(p.logradouro, QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(p.cep, QStringLiteral("66.010-000"));
    // The JSON number 4711302 has to come out as plain digits, with no decimals or exponent.
    EXPECT_EQ(p.cnae, QStringLiteral("4711302"));
    const QJsonValue v = QJsonDocument::fromJson(corpo).object();
    // The index counts the array's raw elements: BETO SOUZA is at 2 because "solto" holds position
    // 1, although the partner list above skips it.
    EXPECT_EQ(LerTextoJSON(v, QStringLiteral("qsa[2].nome_socio")), QStringLiteral("BETO SOUZA"));
    EXPECT_EQ(LerTextoJSON(v, QStringLiteral("qsa[9].nome_socio"), QStringLiteral("-")), QStringLiteral("-"));
    // TextoJSON throws on a path that does not exist, where LerTextoJSON falls back to its
    // default. That tolerance covers absence only: qsa exists but is an array, so asking for it as
    // text throws in both.
    EXPECT_ANY_THROW(TextoJSON(v, QStringLiteral("nao.existe")));
    EXPECT_ANY_THROW(LerTextoJSON(v, QStringLiteral("qsa")));
}

class ConsultaCnpj : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        // The settings object is local, and its destructor writes the values to disk when SetUp
        // ends, before the test body makes a request.
        QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Consultas/BaseCNPJ"), sim.Base());
        // The {cep} mark is replaced by the bare digits: the postal code 66.010-000 is asked as
        // /ws/66010000/json/.
        ini.setValue(QStringLiteral("Consultas/CEP"), sim.Base() + QStringLiteral("/ws/{cep}/json/"));
    }
    // Built together with the fixture, so its address is known when SetUp writes it; each test has
    // a new one and starts with no recorded requests.
    TConsultaCadastroSimulada sim;
};

TEST_F(ConsultaCnpj, PeloSimuladorSoOsCatorzeCaracteresVaoNoEndereco) {
    sim.Responder(QStringLiteral("/api/cnpj/v1/11222333000181"), R"({"razao_social":"Boa Vista Ltda","uf":"PA"})");
    TPessoa p;
    // The punctuation goes and the characters stop at fourteen, leaving 11222333000181. What
    // follows, /../../x?y, would otherwise change the path or add a query.
    BuscaCNPJ(QStringLiteral("11.222.333/0001-81/../../x?y"), p);
    EXPECT_EQ(p.razao, QStringLiteral("Boa Vista Ltda"));
    // Comparing the whole list proves both the exact path and that a single request was made.
    EXPECT_EQ(sim.Pedidos(), QStringList{QStringLiteral("/api/cnpj/v1/11222333000181")});
    // The service's failures reach the caller as their texts.
    sim.Responder(QStringLiteral("/api/cnpj/v1/11222333000181"), "[1,2]");
    try {
        BuscaCNPJ(QStringLiteral("11222333000181"), p);
        // Without this a look-up that returned quietly would pass, as the check on the message
        // sits in the catch.
        FAIL() << "uma resposta ilegivel passou";
    } catch (const std::exception& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).contains(QString::fromUtf8("não deu para ler")));
    }
    sim.Responder(QStringLiteral("/api/cnpj/v1/11222333000181"), "{}", 503);
    EXPECT_THROW(BuscaCNPJ(QStringLiteral("11222333000181"), p), std::exception);
    sim.Responder(QStringLiteral("/api/cnpj/v1/11222333000181"), "{}", 404);
    try {
        BuscaCNPJ(QStringLiteral("11222333000181"), p);
    } catch (const std::exception& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).startsWith(QString::fromUtf8("CNPJ não encontrado na base pública da Receita.")));
    }
    // Only https, or http on this computer, is asked.
    QSettings(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Consultas/BaseCNPJ"), QStringLiteral("http://10.9.9.9:1"));
    // The settings object above is a temporary that is destroyed, and so saved, at the end of its
    // own statement; the new address is therefore in place for this call.
    EXPECT_THROW(BuscaCNPJ(QStringLiteral("11222333000181"), p), std::exception);
}

// F2 in the CPF/CNPJ fills the editor upper-cased, the empty trade name taking
// the corporate name; an individual only gets the warning.
TEST_F(ConsultaCnpj, F2NoEditorPreencheEmMaiusculas) {
    // The city must exist for the combo to offer it. Matching on CODIGO lets the statement work
    // whether or not the database already has that row.
    Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1501402, 'BELEM', 15, 'PA') "
                       "matching (CODIGO)"));
    sim.Responder(QStringLiteral("/api/cnpj/v1/11222333000181"),
                  R"({"razao_social":"Boa Vista Comercio Ltda","nome_fantasia":"","descricao_tipo_de_logradouro":"Rua",
                      "logradouro":"das Flores","numero":"10","bairro":"Centro","municipio":"Belem","uf":"PA",
                      "cep":"66.010-000","email":"loja@boavista.com"})");
    // Street and district differ from those in the CNPJ answer on purpose, so the final fields
    // tell which of the two answers was applied last.
    sim.Responder(QStringLiteral("/ws/66010000/json/"), R"({"tipo_logradouro":"Travessa","logradouro":"Padre Eutiquio",
                      "bairro":"Batista Campos","localidade":"Belem","uf":"PA","ibge":"1501402"})");
    TfrmCadPessoa editor(*dados, 0);
    editor.show();
    editor.cbTipo->setCurrentIndex(editor.cbTipo->findText(QString::fromUtf8("FÍSICA")));
    editor.edCnpj->setFocus();
    QTest::keyClick(editor.edCnpj, Qt::Key_F2);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Não é possivel buscar informações de pessoas físicas!"));
    // The refusal for an individual comes before the network is touched.
    EXPECT_TRUE(sim.Pedidos().isEmpty());

    editor.cbTipo->setCurrentIndex(editor.cbTipo->findText(QString::fromUtf8("JURÍDICA")));
    editor.edCnpj->setText(QStringLiteral("11222333000181"));
    // The key press is handled synchronously: both look-ups have finished when it returns, so the
    // fields are checked without waiting.
    QTest::keyClick(editor.edCnpj, Qt::Key_F2);
    EXPECT_EQ(editor.edRazao->text(), QStringLiteral("BOA VISTA COMERCIO LTDA"));
    EXPECT_EQ(editor.edFantasia->text(), QStringLiteral("BOA VISTA COMERCIO LTDA"));
    EXPECT_EQ(editor.edNumero->text(), QStringLiteral("10"));
    EXPECT_EQ(editor.edEmail->text(), QStringLiteral("LOJA@BOAVISTA.COM"));
    // The postal code then refines the address.
    EXPECT_EQ(editor.edEndereco->text(), QStringLiteral("TRAVESSA PADRE EUTIQUIO"));
    EXPECT_EQ(editor.edBairro->text(), QStringLiteral("BATISTA CAMPOS"));
    // The combo keeps the city code as its item data; 1501402 is both the row inserted above and
    // the ibge value of the postal answer.
    EXPECT_EQ(editor.cbCidade->currentData().toInt(), 1501402);
    // The last dialog names the state taken from the answer, PA, and says that the state
    // registration was not looked up.
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Inscrição Estadual não consultada / A Sefaz de PA")));
}
}  // namespace
