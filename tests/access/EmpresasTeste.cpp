// The company list and register through their windows: the first company
// with its defaults and seeded registers, the checks before saving, the
// look-ups (unavailable by default, a loopback simulator here), the search
// and the warning when the tax regime changes.
#include "access/Empresas.h"
#include "access/frmEmpresa.h"
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/PastaDoPrograma.h"
#include "sim/cadastro/ConsultaCadastroSimulada.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Gives each test a supervisor with rights on the MnEmpresa screen and swaps the dialog window for
// a recorder. A refusal or warning then lands in dialogos as "title | message", and no test stops
// waiting for a click.
class Empresas : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR) values (1, 'GERENTE', 'x', 'S', 'S')");
        // Matching on CODIGO updates screen 9001 if the table already has it, where a plain insert
        // could fail on a duplicate.
        Sql("update or insert into TELAS (CODIGO, TELA, NOME) values (9001, 'MnEmpresa', 'Empresa') matching (CODIGO)");
        // The 1 and the 9001 repeat the codes of the user and the screen inserted above, so they
        // must change together.
        Sql("insert into PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR, VISIVEL) values "
            "(1, 9001, 'S', 'S', 'S', 'N', 'S')");
        // The presenter keeps a pointer to this fixture and answers 0 to every dialog, so a
        // question asked by the form always gets the same reply.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " | " + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        // Removed before the fixture goes away: a later dialog would otherwise write to a list
        // that no longer exists.
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    // Fills the fields with setText, which emits no editingFinished and leaves the field
    // unmodified. Checks that run on leaving a field are therefore not exercised here; a test that
    // wants them has to emit the signal itself.
    static void Preencher(TfrmEmpresa& f, const QList<QPair<const char*, const char*>>& campos) {
        for (const auto& [c, v] : campos) {
            QLineEdit* e = f.Campo(QLatin1String(c));
            e->setText(QString::fromUtf8(v));
        }
    }
    QStringList dialogos;
};

// A set of fields complete enough to save. The tests of refusals fill it first and then spoil one
// field, so a new mandatory field has to be added here or those tests will stop on the wrong
// message.
const QList<QPair<const char*, const char*>> kLoja = {
    {"CNPJ", "11.222.333/0001-81"}, {"RAZAO", "boa vista comercio ltda"}, {"FANTASIA", "Boa Vista"},
    {"CNAE", "4711302"}, {"ENDERECO", "Rua A"}, {"NUMERO", "10"}, {"BAIRRO", "Centro"}, {"CIDADE", "Belém"},
    {"UF", "PA"}, {"FONE", "9133334444"}};

TEST_F(Empresas, PrimeiraEmpresaPeloCadastroComPadroesEBasicosSemeados) {
    TfrmConsEmpresa lista(*dados, QStringLiteral("MnEmpresa"));
    EXPECT_TRUE(lista.btNovo->isVisibleTo(&lista));
    EXPECT_EQ(lista.lbContagem->text(), QStringLiteral("0 empresas na lista"));
    // Takes the place of showing the register: Novo() hands over the new form, and this fills and
    // saves it, so the list's whole path runs without a user.
    lista.MostrarCadastro = [](TfrmEmpresa& f) {
        Preencher(f, kLoja);
        EXPECT_TRUE(f.Gravar());
    };
    lista.Novo();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(lista.lbContagem->text(), QStringLiteral("1 empresa na lista"));
    // Only RAZAO was typed, in lower case; the other columns come from the defaults. In SQL a null
    // makes the whole concatenation null, so one missing default fails the comparison.
    EXPECT_EQ(Texto("select RAZAO || '|' || CFOP || '|' || CSOSN || '|' || CST_ICMS || '|' || OBS_CARNE || '|' || "
                    "PESQUISA_POR_PARTE || BLOQUEAR_ESTOQUE_NEGATIVO || '|' || CNPJ_REPRESENTANTE || '|' || TIPO "
                    "from EMPRESA"),
              QStringLiteral("BOA VISTA COMERCIO LTDA|5102|102|041|OBRIGADO PELA PREFERÊNCIA!|SN|00000000000000|JURÍDICA"));
    // The save picks the company's code, so it is read back: the group and the seller are seeded
    // per company, while the unit and the brand are looked up without one.
    const QString codigo = Texto("select CODIGO from EMPRESA");
    EXPECT_EQ(Texto("select count(*) from UNIDADE where CODIGO = 'UN'"), QStringLiteral("1"));
    EXPECT_EQ(Texto("select DESCRICAO from MARCA where CODIGO = 1"), QStringLiteral("DIVERSOS"));
    EXPECT_EQ(Texto("select DESCRICAO from GRUPO where CODIGO = 1 and EMPRESA = " + codigo), QStringLiteral("DIVERSOS"));
    EXPECT_EQ(Texto("select NOME from VENDEDORES where CODIGO = 1 and EMPRESA = " + codigo), QStringLiteral("LOJA"));
    // Saving again changes nothing in the basic registers.
    RegrasEmpresa::SemearBasicos(dados->Conexao, codigo.toInt());
    EXPECT_EQ(Texto("select count(*) from MARCA"), QStringLiteral("1"));
}

// The city is typed, as a new shop does without the internet: saving finds
// its IBGE code in the table of cities (accents or not), and a city not in the
// table is told, with no stale code left from the city typed before.
TEST_F(Empresas, CidadeDigitadaGanhaOCodigoDoIbgeAoGravar) {
    struct Caso {
        const char* cidade;
        const char* uf;
        const char* codigo;
        bool avisa;
    };
    // The expected text is ID_CIDADE and ID_UF. A city is found by name and state together: Belém
    // under SP gives 0|35, with the state still resolved but no city code.
    const Caso casos[] = {
        {"Belém", "PA", "1501402|15", false},
        {"belem", "pa", "1501402|15", false},
        {"  SANTAREM ", "PA", "1506807|15", false},
        {"Sao Joao del Rei", "MG", "3162500|31", false},
        {"Belém", "SP", "0|35", true},
        {"CIDADE QUE NAO EXISTE", "PA", "0|15", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cidade);
        dialogos.clear();
        // Each case reuses company 1, so the row of the case before has to go first.
        Sql("delete from EMPRESA");
        // The row had another city's code: it never stays with the new name.
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, CNAE, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, FONE, TIPO, CRT, "
            "ID_CIDADE, ID_UF) values (1, 'A', 'A', '11222333000181', '4711302', 'R', '1', 'B', 'ANANINDEUA', 'PA', '91', "
            "'JURÍDICA', 1, 1500800, 15)");
        TfrmEmpresa f(*dados, 1);
        Preencher(f, {{"CIDADE", c.cidade}, {"UF", c.uf}});
        // An unknown city warns but does not block: the save returns true in all six cases, and
        // only the number of dialogs differs.
        EXPECT_TRUE(f.Gravar()) << dialogos.join('\n').toStdString();
        EXPECT_EQ(Texto("select ID_CIDADE || '|' || ID_UF from EMPRESA where CODIGO = 1"), QString::fromLatin1(c.codigo));
        EXPECT_EQ(dialogos.size(), c.avisa ? 1 : 0) << dialogos.join('\n').toStdString();
        if (c.avisa) EXPECT_TRUE(dialogos.value(0).startsWith(QStringLiteral("Cidade | A cidade "))) << dialogos.value(0).toStdString();
    }
}

TEST_F(Empresas, ConferenciasAntesDeGravar) {
    struct Caso {
        const char* campo;
        const char* valor;
        const char* esperado;
    };
    // The last CNPJ differs from the valid one only in its final digit. The weighted sum for that
    // digit is 120, which leaves 10 when divided by 11, and 11 - 10 = 1, so 80 is refused where 81
    // passes.
    const Caso casos[] = {
        {"RAZAO", "", "Falta preencher | Digite o Nome ou Razão Social!"},
        {"FONE", "", "Falta preencher | Digite o Telefone!"},
        {"CNAE", "", "Falta preencher | Digite o CNAE!"},
        {"CNPJ", "11222333000180", "Atenção | CNPJ inválido: confira os dígitos."},
    };
    for (const Caso& c : casos) {
        dialogos.clear();
        // The code -1 opens a new company. A fresh form for each case keeps one spoiled field from
        // reaching the next.
        TfrmEmpresa f(*dados, -1);
        Preencher(f, kLoja);
        Preencher(f, {{c.campo, c.valor}});
        EXPECT_FALSE(f.Gravar()) << c.campo;
        // Exactly one dialog: the checks stop at the first problem. It is an ASSERT because the
        // next line reads the first item.
        ASSERT_EQ(dialogos.size(), 1) << c.campo;
        EXPECT_EQ(dialogos[0], QString::fromUtf8(c.esperado));
    }
    EXPECT_EQ(Texto("select count(*) from EMPRESA"), QStringLiteral("0"));
    // The placeholder documents save without the validators.
    TfrmEmpresa f(*dados, -1);
    Preencher(f, kLoja);
    Preencher(f, {{"CNPJ", "11111111111111"}, {"IE", "111111111111"}});
    EXPECT_TRUE(f.Gravar()) << dialogos.join('\n').toStdString();
    // A person with an invalid CPF does not save.
    dialogos.clear();
    TfrmEmpresa p(*dados, -1);
    Preencher(p, kLoja);
    // Item 0 of TIPO is the person, which makes the same CNPJ field be checked as a CPF.
    p.Lista("TIPO")->SetItemIndex(0);
    // The digits 123456789 call for 09 at the end: the first sum is 210, remainder 1, giving 0;
    // the second is 255, remainder 2, giving 9. So 00 fails on the last digit.
    Preencher(p, {{"CNPJ", "123.456.789-00"}});
    EXPECT_FALSE(p.Gravar());
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Atenção | CPF inválido: confira os dígitos."));
}

TEST_F(Empresas, ContadorSoftHouseELogomarcaDoCadastro) {
    Sql("insert into CONTADOR (CODIGO, NOME, CNPJ, EMAIL) values (1, 'ESCRITORIO', '11222333000181', 'contas@escritorio.com')");
    TfrmEmpresa f(*dados, -1);
    Preencher(f, kLoja);
    // Imitates a user leaving the field after typing. setText clears the modified mark, so the
    // mark must be set after it and before the signal.
    const auto sair = [](QLineEdit* e, const QString& texto) {
        e->setText(texto);
        e->setModified(true);
        emit e->editingFinished();
    };
    // An unknown accountant e-mail warns and stays, while an invalid CNPJ is wiped. In the CNPJ
    // with letters each character counts as its ASCII code minus 48 (A is 17): the sums 459 and
    // 424 leave 8 and 6, giving the digits 3 and 5. The last value of each field stays in the form
    // and is what the save below stores.
    const struct {
        const char *campo, *texto, *aviso, *fica;
    } casos[] = {
        {"EMAIL_CONTADOR", "outro@escritorio.com", "Atenção | Contador nao Cadastrado !", "outro@escritorio.com"},
        {"EMAIL_CONTADOR", "CONTAS@ESCRITORIO.COM", "", "CONTAS@ESCRITORIO.COM"},
        {"CNPJ_REPRESENTANTE", "11222333000180", "Atenção | CNPJ inválido.", ""},
        {"CNPJ_REPRESENTANTE", "12ABC34501DE35", "", "12ABC34501DE35"},
    };
    for (const auto& k : casos) {
        dialogos.clear();
        sair(f.Campo(k.campo), QString::fromUtf8(k.texto));
        EXPECT_EQ(dialogos.join('/'), QString::fromUtf8(k.aviso)) << k.texto;
        EXPECT_EQ(f.Campo(k.campo)->text(), QString::fromUtf8(k.fica));
    }
    // A CNPJ is typed with digits and letters only.
    f.Campo("CNPJ")->clear();
    // Real key presses, unlike setText, pass through the field's input filter: 18 characters are
    // typed and the four separators are dropped, leaving 14.
    QTest::keyClicks(f.Campo("CNPJ"), "11.222/333-0001 81");
    EXPECT_EQ(f.Campo("CNPJ")->text(), QStringLiteral("11222333000181"));

    QTemporaryDir pasta;
    const QString figura = pasta.filePath("logo.png"), texto = pasta.filePath("logo.txt");
    QImage imagem(12, 8, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    imagem.fill(Qt::blue);
    ASSERT_TRUE(imagem.save(figura));
    QFile t(texto);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("isto nao e uma imagem");
    t.close();
    QString escolhida = texto;
    // Stands in for the file picker. It captures by reference, so changing escolhida decides what
    // the next click on the button picks.
    f.EscolherImagem = [&] { return escolhida; };
    dialogos.clear();
    f.findChild<TBotaoBS*>("btLogo")->Click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Logomarca | O arquivo escolhido não é uma imagem que o programa abra.")});
    escolhida = figura;
    f.findChild<TBotaoBS*>("btLogo")->Click();
    EXPECT_FALSE(f.Logo()->pixmap().isNull());
    ASSERT_TRUE(f.Gravar()) << dialogos.join('\n').toStdString();
    const QString codigo = Texto("select CODIGO from EMPRESA");
    // The stored length must equal the size of the file on disk, so the logo has to go in as the
    // file's own bytes.
    EXPECT_EQ(Texto("select octet_length(LOGOMARCA) || '|' || EMAIL_CONTADOR || '|' || CNPJ_REPRESENTANTE from EMPRESA"),
              QStringLiteral("%1|CONTAS@ESCRITORIO.COM|12ABC34501DE35").arg(QFileInfo(figura).size()));

    TfrmEmpresa outra(*dados, codigo.toInt());
    EXPECT_FALSE(outra.Logo()->pixmap().isNull());
    outra.findChild<TBotaoBS*>("btLimparLogo")->Click();
    EXPECT_TRUE(outra.Logo()->pixmap().isNull());
    ASSERT_TRUE(outra.Gravar());
    // The -1 tells a null from an empty value, whose length would be 0: clearing the logo has to
    // store null.
    EXPECT_EQ(Texto("select coalesce(octet_length(LOGOMARCA), -1) from EMPRESA"), QStringLiteral("-1"));
}

TEST_F(Empresas, ConsultasIndisponiveisPorPadrao) {
    TfrmEmpresa f(*dados, -1);
    Preencher(f, {{"CNPJ", "11222333000181"}, {"CEP", "66010000"}});
    f.ConsultarCnpj();
    f.ConsultarCep();
    EXPECT_EQ(dialogos, (QStringList{QStringLiteral("Falha | serviço indisponível"), QStringLiteral("Falha | serviço indisponível")}));
    EXPECT_EQ(f.Campo("RAZAO")->text(), QString());
}

TEST_F(Empresas, ConsultasPeloSimuladorPreenchemAFicha) {
    TConsultaCadastroSimulada sim;
    {
        // The inner block matters: QSettings writes the file when destroyed, so the addresses are
        // on disk before the form looks anything up.
        QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Consultas/CNPJ"), sim.Base() + QStringLiteral("/cnpj/{cnpj}"));
        ini.setValue(QStringLiteral("Consultas/CEP"), sim.Base() + QStringLiteral("/ws/{cep}/json/"));
    }
    Sql("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1501402, 'BELEM', 15, 'PA') matching (CODIGO)");
    sim.Responder("/cnpj/11222333000181",
                  R"({"razao_social":"Boa Vista Comercio Ltda","nome_fantasia":"Boa Vista","logradouro":"Rua das Flores",
                      "numero":"10","bairro":"Centro","municipio":"Belem","uf":"PA","cep":"66.010-000",
                      "email":"loja@boavista.com","codigo_municipio_ibge":"1501402"})");
    sim.Responder("/ws/66010000/json/", R"({"cep":"66010-000","logradouro":"Travessa Padre Eutiquio","bairro":"Batista Campos",
                                           "localidade":"Belém","uf":"PA","ibge":"1501402"})");
    // An unknown CEP is told by the erro field in the answer's body, and must end as nothing
    // found, not as a service failure.
    sim.Responder("/ws/99999999/json/", R"({"erro": true})");
    TfrmEmpresa f(*dados, -1);
    Preencher(f, {{"CNPJ", "11.222.333/0001-81"}});
    f.ConsultarCnpj();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(f.Campo("RAZAO")->text(), QStringLiteral("BOA VISTA COMERCIO LTDA"));
    EXPECT_EQ(f.Campo("ENDERECO")->text(), QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(f.Campo("CEP")->text(), QStringLiteral("66010000"));
    EXPECT_EQ(f.Registro().Campo("ID_CIDADE").ComoInteiro(), 1501402);
    EXPECT_EQ(f.Campo("CIDADE")->text(), QStringLiteral("BELEM"));
    Preencher(f, {{"CEP", "66010-000"}});
    f.ConsultarCep();
    // The CEP look-up replaces the street that the CNPJ look-up had filled in.
    EXPECT_EQ(f.Campo("ENDERECO")->text(), QStringLiteral("TRAVESSA PADRE EUTIQUIO"));
    EXPECT_EQ(f.Campo("BAIRRO")->text(), QStringLiteral("BATISTA CAMPOS"));
    Preencher(f, {{"CEP", "99999999"}});
    f.ConsultarCep();
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Nada encontrado | Nenhum Endereço encontrado"));
    // Both documents are sent as bare digits. Three requests in all also shows that the CEP
    // brought by the CNPJ answer starts no look-up of its own.
    EXPECT_EQ(sim.Pedidos(), (QStringList{"/cnpj/11222333000181", "/ws/66010000/json/", "/ws/99999999/json/"}));
}

// Calls the rule directly, with no window action. The first two digits of the code are the state:
// 15 agrees with PA, so 1599999 is kept though the table lacks it, while 35 does not.
TEST_F(Empresas, CodigoIbgeForaDaTabelaComAUfCertaFica) {
    TfrmEmpresa f(*dados, -1);
    QString aviso;
    TDadosCnpj d;
    d.cidade = "Vila Nova";
    d.uf = "PA";
    d.codigoIbge = "1599999";
    RegrasEmpresa::AplicarCnpj(f.Registro(), dados->Conexao, d, aviso);
    EXPECT_EQ(f.Registro().Campo("ID_CIDADE").ComoInteiro(), 1599999);
    EXPECT_TRUE(aviso.isEmpty());
    d.codigoIbge = "3599999";   // another state's code: looked up by name, which fails
    RegrasEmpresa::AplicarCnpj(f.Registro(), dados->Conexao, d, aviso);
    // The same record still held 1599999 from the first call; the failed look-up has to reset it
    // to 0.
    EXPECT_EQ(f.Registro().Campo("ID_CIDADE").ComoInteiro(), 0);
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("A consulta do CNPJ trouxe a cidade VILA NOVA - PA, mas não foi possível")));
}

TEST_F(Empresas, BuscaPorParteEOrdemPeloTitulo) {
    Sql("insert into EMPRESA (CODIGO, FANTASIA, RAZAO, PESQUISA_POR_PARTE) values (1, 'MERCADO CENTRAL', 'A', 'S')");
    Sql("insert into EMPRESA (CODIGO, FANTASIA, RAZAO) values (2, 'PADARIA CENTRAL', 'B')");
    Sql("insert into EMPRESA (CODIGO, FANTASIA, RAZAO) values (3, 'BAZAR', 'C')");
    // Narrows the company query to company 1, whose PESQUISA_POR_PARTE is S. The list takes its
    // way of searching from there, so this comes before typing.
    c->qryEmpresa.TrocarMarcador(QStringLiteral("/*where*/"), QStringLiteral("where e.CODIGO = 1"));
    c->qryEmpresa.Abrir();
    TfrmConsEmpresa lista(*dados, QStringLiteral("MnEmpresa"));
    QTest::keyClicks(lista.edtBusca, "CENTRAL");
    EXPECT_EQ(lista.lbContagem->text(), QStringLiteral("2 empresas na lista"));
    lista.OrdenarPor(1);   // same column again: descending
    EXPECT_TRUE(lista.lbOrdem->text().endsWith(QStringLiteral(", decrescente")));
    EXPECT_EQ(lista.grade->model()->index(0, 1).data().toString(), QStringLiteral("PADARIA CENTRAL"));
    // Ordering by the code column also turns the search to codes, so 2 finds one company.
    lista.OrdenarPor(0);
    QTest::keyClicks(lista.edtBusca, "2");
    EXPECT_EQ(lista.lbContagem->text(), QStringLiteral("1 empresa na lista"));
    // The text is taken whole as a value to look for. Run as a condition it would list all three
    // companies; here it matches none.
    lista.edtBusca->setText(QStringLiteral("2 OR 1=1"));
    EXPECT_EQ(lista.lbContagem->text(), QStringLiteral("0 empresas na lista"));
    // Without the setting, only the beginning of the name matches.
    Sql("update EMPRESA set PESQUISA_POR_PARTE = 'N'");
    // The open query still holds the old S, so the update only counts once it is read again.
    c->qryEmpresa.Reabrir();
    lista.OrdenarPor(1);
    lista.edtBusca->setText(QStringLiteral("CENTRAL"));
    EXPECT_EQ(lista.lbContagem->text(), QStringLiteral("0 empresas na lista"));
}

TEST_F(Empresas, MudancaDeRegimeAvisaOsProdutosSemOCodigo) {
    Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ, CNAE, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, FONE, TIPO, CRT) "
        "values (1, 'LOJA', 'LOJA', '11222333000181', '4711302', 'RUA', '1', 'C', 'BELEM', 'PA', '91', 'JURÍDICA', 3)");
    // Creates group 1 of this company, which both products below refer to.
    RegrasEmpresa::SemearBasicos(dados->Conexao, 1);
    Sql("insert into PRODUTO (CODIGO, DESCRICAO, EMPRESA, GRUPO, DT_CADASTRO) values (1, 'A', 1, 1, current_date)");
    Sql("insert into PRODUTO (CODIGO, DESCRICAO, EMPRESA, GRUPO, DT_CADASTRO, CSOSN) values (2, 'B', 1, 1, current_date, "
        "'102')");
    TfrmEmpresa f(*dados, 1);
    // Item 0 stores CRT 1, so the regime goes from 3 to 1. Only product A has no CSOSN, hence the
    // count of one in the warning, which does not stop the save.
    f.Lista("CRT")->SetItemIndex(0);
    EXPECT_TRUE(f.Gravar());
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Confira a tributação dos produtos | O regime mudou, e com ele muda o "
                                                      "campo que a nota usa: agora vale o CSOSN.\n\n1 produto(s)")))
        << dialogos[0].toStdString();
    EXPECT_EQ(Texto("select CRT from EMPRESA where CODIGO = 1"), QStringLiteral("1"));
}
}
