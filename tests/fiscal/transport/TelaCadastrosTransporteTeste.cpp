// The transport registers on screen (offscreen), opened from their menu
// items as the main window opens them: each form refuses what is missing in
// the register's order, then saves through the window; Esc on the form asks.
#include "LojaCTe.h"

#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/telas/FrmCadastrosTransporte.h"
#include "fiscal/transport/telas/RegistroTransporte.h"
#include "platform/base/Excecao.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace {
// Opens each transport form through the registry that serves the menu, types into its fields and
// calls Novo, Gravar, Alterar and Cancelar directly. Results are checked both in the dialogs shown
// and in the rows saved. A replacement presenter appends every dialog to dialogos as "title /
// message" and takes its answer from respostas, so nothing blocks waiting for a user. Unless a
// test clears dialogos it keeps growing, so value(n) is the dialog at that position since the test
// began, and an unchanged size after a save means no dialog appeared.
class TelaCadastrosCTe : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        dados.eSupervisor = true;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const QString botao = respostas.isEmpty() ? QString() : respostas.takeFirst();
            // With the queue empty, or a label the dialog lacks, indexOf gives -1 and max turns it
            // into 0, the first button.
            return TRespostaDialogo{std::max(0, int(p.botoes.indexOf(botao))), {}};
        });
        RegistrarTelasTransporte(registro);
    }
    // The presenter captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { DefinirApresentadorDialogo({}); }
    // Builds the window with the factory registered for the menu item. The result is null when the
    // item is unknown, is not modal or makes a window of another class, so callers assert it
    // before use. The caller owns the window.
    template <class T>
    std::unique_ptr<T> Abrir(const QString& item) {
        const TTelaRegistrada* t = registro.Achar(item);
        if (!t || t->forma != TFormaTela::Modal) return nullptr;
        std::unique_ptr<T> tela(qobject_cast<T*>(t->fabrica(TContextoTela{dados, t->permissao, nullptr})));
        if (tela) {
            tela->resize(1366, 768);
            tela->show();
        }
        return tela;
    }
    // The state is set before the city is looked up. A code missing from the list makes findData
    // return -1, which leaves no city chosen.
    static void Cidade(QComboBox* uf, QComboBox* cidade, int codigo) {
        uf->setCurrentText(QStringLiteral("RS"));
        cidade->setCurrentIndex(cidade->findData(codigo));
    }
    static QString Documento(const QLineEdit* e) { return e->text(); }
    // Joins one column over all rows in the order of the model, so a single comparison such as
    // "12,120" checks both which rows are listed and how they are sorted.
    static QString Coluna(TModeloConsulta* m, int coluna) {
        QStringList r;
        for (int l = 0; l < m->rowCount(); ++l) r << m->Valor(l, coluna).toString().trimmed();
        return r.join(',');
    }
    TDados dados;
    TRegistroShell registro;
    QStringList dialogos;
    QStringList respostas;  // the buttons to press, in order (then: the first one)
};

// One step of a form: what is typed, then the dialog F5 shows ("" = saved).
struct TPasso {
    std::function<void(TfrmParteCTe&)> digitar;
    // The value "IE" is not a dialog text but a mark for the step where sender and recipient
    // differ; the loop handles it apart.
    QString dialogo;
};

TEST_F(TelaCadastrosCTe, RemetenteEDestinatarioRecusamNaOrdemEGravam) {
    // The steps build on one another: each adds to what the earlier ones typed, so their order is
    // the order in which the form must complain.
    const QList<TPasso> passos = {
        {[](TfrmParteCTe&) {}, "Falta preencher / Digite o Tipo de Pessoa!"},
        {[](TfrmParteCTe& t) { t.cbPessoa->setCurrentText(QStringLiteral("JURÍDICA")); }, "Falta preencher / Digite CNPJ!"},
        {[](TfrmParteCTe& t) { t.edCnpj->setText("11444777000162"); }, "Falta preencher / Digite NOME!"},
        {[](TfrmParteCTe& t) {
             // The CNPJ typed one step before ends in a wrong check digit, yet the form asked for
             // the name first. Only with the name filled does the validity check answer.
             t.edNome->setText("atacado sul");
             t.cbUf->setCurrentText(QStringLiteral("RS"));  // the IE is checked against the state
         },
         "Erro / CNPJ inválido!"},
        {[](TfrmParteCTe& t) { t.edCnpj->setText("11444777000161"); }, "IE"},  // the sender needs its IE; the recipient goes on
        {[](TfrmParteCTe& t) { t.edIe->setText("0960000011"); }, "Falta preencher / Digite ENDEREÇO!"},
        {[](TfrmParteCTe& t) { t.edEndereco->setText("Rua C"); }, "Falta preencher / Digite BAIRRO!"},
        {[](TfrmParteCTe& t) { t.edBairro->setText("Centro"); }, "Falta preencher / Digite MUNICIPIO!"},
        {[](TfrmParteCTe& t) {
             Cidade(t.cbUf, t.cbCidade, 4314902);
             t.edCep->setText("90010000");
         },
         ""},
    };
    // Both windows are driven through TfrmParteCTe, so one list of steps serves the two registers.
    for (const auto& [item, remetente] : {std::pair{ItemMenu::MnRemetente, true}, std::pair{ItemMenu::MnDestinatario, false}}) {
        SCOPED_TRACE(QString(item).toStdString());
        auto tela = Abrir<TfrmParteCTe>(item);
        ASSERT_TRUE(tela);
        EXPECT_LE(tela->minimumSizeHint().width(), 1366);
        EXPECT_LE(tela->minimumSizeHint().height(), 768);
        EXPECT_FALSE(tela->btImprimir->isVisible());
        tela->Novo();
        ASSERT_TRUE(tela->NoFormulario());
        for (const TPasso& p : passos) {
            // Cleared at every step so that value(0) below is the dialog of this save and not of
            // an earlier one.
            dialogos.clear();
            p.digitar(*tela);
            tela->Gravar();
            if (p.dialogo == QLatin1String("IE")) {
                // The legal-entity sender with no IE is refused; the same recipient is checked no further here.
                if (remetente) {
                    // The sender must get exactly one dialog, but only its "Erro / " prefix is
                    // checked, which leaves the wording of the refusal free to change.
                    ASSERT_EQ(dialogos.size(), 1);
                    EXPECT_TRUE(dialogos[0].startsWith("Erro / ")) << dialogos[0].toStdString();
                } else {
                    EXPECT_EQ(dialogos.value(0), "Falta preencher / Digite ENDEREÇO!");
                }
                continue;
            }
            if (p.dialogo.isEmpty()) EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('|').toStdString();
            else EXPECT_EQ(dialogos.value(0).toStdString(), p.dialogo.toStdString());
            // The form must stay open after a refusal and give way to the list after a save.
            EXPECT_EQ(tela->NoFormulario(), !p.dialogo.isEmpty());
        }
        const QString tabela = remetente ? "CTE_REMETENTE" : "CTE_DESTINATARIO";
        // The CNPJ was typed as bare digits and is stored with punctuation, while the postal code
        // stays as digits. The name is stored in capitals, and the city is kept both as code and
        // as name.
        EXPECT_EQ(Valor(QStringLiteral("select NOME || '|' || CNPJ || '|' || CEP || '|' || ID_CIDADE || '|' || CIDADE || '|' || "
                                       "FK_EMPRESA || '|' || ATIVO from %1 where NOME = 'ATACADO SUL'")
                            .arg(tabela)),
                  "ATACADO SUL|11.444.777/0001-61|90010000|4314902|PORTO ALEGRE|1|1");
        // The list came back with the new row, and F4 does nothing on these lists.
        EXPECT_TRUE(Coluna(tela->Modelo(), 1).contains("ATACADO SUL"));
    }
}

TEST_F(TelaCadastrosCTe, TomadorPedeRazaoEFantasiaEComecaNaCidadeDaEmpresa) {
    auto tela = Abrir<TfrmTomador>(ItemMenu::MnTomador);
    ASSERT_TRUE(tela);
    tela->Novo();
    EXPECT_EQ(tela->cbTipo->currentText(), "JURÍDICA");
    // The test types neither city nor postal code, so the 4314902 and 90160093 found in the saved
    // row are filled in by the form itself.
    EXPECT_EQ(tela->cbCidade->currentData().toInt(), 4314902);
    tela->Gravar();
    EXPECT_EQ(dialogos.value(0), "Falta preencher / Informe a Razão Social do Tomador !");
    tela->edRazao->setText("excursoes gaucha ltda");
    tela->Gravar();
    EXPECT_EQ(dialogos.value(1), "Falta preencher / Informe a Fantasia do Tomador !");
    // Neither of the two refused saves may leave a partial row behind.
    EXPECT_EQ(Valor("select count(*) from TOMADOR"), "0");
    tela->edFantasia->setText("gaucha tur");
    tela->Gravar();
    // Still the two earlier refusals, so the third save went through without a dialog.
    EXPECT_EQ(dialogos.size(), 2);
    EXPECT_FALSE(tela->NoFormulario());
    EXPECT_EQ(Valor("select RAZAO || '|' || FANTASIA || '|' || TIPO || '|' || CODMUN || '|' || MUNICIPIO || '|' || CEP || '|' || "
                    "FKEMPRESA from TOMADOR"),
              "EXCURSOES GAUCHA LTDA|GAUCHA TUR|JURÍDICA|4314902|PORTO ALEGRE|90160093|1");
}

TEST_F(TelaCadastrosCTe, TomadorPeloCodigoListaOsQueComecamComODigitado) {
    // Code 5 is named "12A TUR" and the others after their own code, so a search for 12 gives
    // different rows by code and by name.
    for (int codigo : {5, 12, 120, 129, 1200, 212})
        Sql(QStringLiteral("insert into TOMADOR (CODIGO, RAZAO) values (%1, '%2 TUR')").arg(codigo).arg(codigo == 5 ? QStringLiteral("12A") : QString::number(codigo)));
    auto tela = Abrir<TfrmTomador>(ItemMenu::MnTomador);
    ASSERT_TRUE(tela);
    tela->edBusca->setText("12");
    // The code is matched as text from its start, so 212 stays out although it contains 12. The
    // order is numeric, with 129 before 1200.
    EXPECT_EQ(Coluna(tela->Modelo(), 0), "12,120,129,1200");
    tela->EscolherColuna(1);  // the name: the ones beginning with 12
    tela->edBusca->setText("12");
    // Now the order is that of text: the space sorts before digits and digits before letters, so
    // "1200 TUR" precedes "129 TUR" and "12A TUR", which is code 5, comes last.
    EXPECT_EQ(Coluna(tela->Modelo(), 0), "12,120,1200,129,5");
    tela->EscolherColuna(1);  // the same title again: descending, the box cleared
    // All six rows are back, 212 included, which shows that the search was cleared along with the
    // change of direction.
    EXPECT_EQ(Coluna(tela->Modelo(), 1), "212 TUR,12A TUR,129 TUR,1200 TUR,120 TUR,12 TUR");
}

TEST_F(TelaCadastrosCTe, VeiculoPedePlacaEDescricaoENuncaSobrepoeOutro) {
    auto tela = Abrir<TfrmVeiculos>(ItemMenu::MnVeiculos);
    ASSERT_TRUE(tela);
    // Counted beforehand because the table may already hold vehicles; the later check is for one
    // more row, not for a fixed total.
    const QString antes = Valor("select count(*) from VEICULOS_CAVALO");
    tela->Novo();
    EXPECT_TRUE(tela->ckAtivo->isChecked());
    tela->Gravar();
    EXPECT_EQ(dialogos.value(0), "Falta preencher / Digite a Placa!");
    // Typed in lower case with a hyphen, and stored as IYT4J21, the form the queries below look
    // for.
    tela->edPlaca->setText("iyt-4j21");
    tela->Gravar();
    EXPECT_EQ(dialogos.value(1), "Falta preencher / Digite o Descrição!");
    tela->edDescricao->setText("scania r450");
    // Here the dot separates thousands and the comma decimals, so "8.750,5" must be saved as
    // 8750.500.
    tela->edTara->setText("8.750,5");
    tela->edPeso->setText("abc");
    tela->Gravar();
    EXPECT_TRUE(dialogos.value(2).endsWith("A capacidade é um peso em kg, de 0 a 999.999.999.")) << dialogos.value(2).toStdString();
    tela->edPeso->setText("30000");
    Cidade(tela->cbUf, tela->cbCidade, 4305108);
    tela->Gravar();
    // Three refusals came before (plate, description, capacity), so a fourth dialog would mean
    // this complete form was refused as well.
    ASSERT_EQ(dialogos.size(), 3) << dialogos.join('|').toStdString();
    EXPECT_EQ(Valor("select DESCRICAO || '|' || MUNICIPIO || '|' || UF || '|' || ATIVO || '|' || TARA || '|' || PESO "
                    "from VEICULOS_CAVALO where PLACA = 'IYT4J21'"),
              "SCANIA R450|CAXIAS DO SUL|RS|S|8750.500|30000.000");
    // The same plate again is refused, the first row untouched.
    tela->Novo();
    // The plate now comes without the hyphen used the first time, so the duplicate is found on the
    // stored form and not on the text typed.
    tela->edPlaca->setText("IYT4J21");
    tela->edDescricao->setText("OUTRO");
    tela->Gravar();
    EXPECT_TRUE(tela->NoFormulario());
    EXPECT_TRUE(dialogos.join('|').contains("A placa IYT4J21 já está cadastrada.")) << dialogos.join('|').toStdString();
    EXPECT_EQ(Valor("select DESCRICAO from VEICULOS_CAVALO where PLACA = 'IYT4J21'"), "SCANIA R450");
    EXPECT_EQ(Valor("select count(*) from VEICULOS_CAVALO").toInt(), antes.toInt() + 1);
    // Esc on the form asks first: "Não" stays, "Sim" returns to the list.
    respostas = {QStringLiteral("Não")};
    // The queued "Não" is used up by this call, which is why the next one needs its own answer.
    tela->Cancelar();
    EXPECT_EQ(dialogos.last(), "Confirmação / Tem Certeza de que deseja sair do cadastro de Veículos?");
    EXPECT_TRUE(tela->NoFormulario());
    respostas = {QStringLiteral("Sim")};
    tela->Cancelar();
    EXPECT_FALSE(tela->NoFormulario());
    // Editing the row found by its plate: the plate stays, the description changes.
    tela->edBusca->setText("IYT");
    // Alterar works on the row the list is showing, so the search must have left just this plate
    // before the edit begins.
    ASSERT_EQ(Coluna(tela->Modelo(), 0), "IYT4J21");
    tela->Alterar();
    // With the plate locked, an edit cannot turn into another vehicle or run into the plate of
    // one.
    EXPECT_TRUE(tela->edPlaca->isReadOnly());
    // The stored tare is loaded with a dot for decimals, unlike the "8.750,5" typed earlier.
    // Saving it untouched must give 8750.500 again; reading that dot as a thousands mark would
    // make it 8750500.
    EXPECT_EQ(tela->edTara->text(), "8750.500");
    tela->edDescricao->setText("SCANIA R500");
    tela->Gravar();
    EXPECT_EQ(Valor("select DESCRICAO || '|' || TARA from VEICULOS_CAVALO where PLACA = 'IYT4J21'"), "SCANIA R500|8750.500");
}
TEST_F(TelaCadastrosCTe, BuscasDoCnpjEDoCepPreenchemOEnderecoDoDestinatario) {
    auto tela = Abrir<TfrmDestinatario>(ItemMenu::MnDestinatario);
    ASSERT_TRUE(tela);
    QString pedido;
    // Replaces the lookup service, so no network is used. The stub records the number it was asked
    // for, and pedido stays empty if it is never called.
    tela->Buscas.ConsultarCnpj = [&](const QString& cnpj, TPessoa& p) {
        pedido = cnpj;
        p.razao = "Atacado Sul Ltda";
        p.logradouro = "Rua C";
        p.numero = "10";
        p.bairro = "Centro";
        p.municipio = "Caxias do Sul";
        p.uf = "RS";
        p.cep = "95.020-000";
    };
    QList<TEnderecoCep> enderecos;
    bool falhar = false;
    // The lambda captures enderecos and falhar by reference, so changing them later in the test
    // changes what the next lookup answers.
    tela->Buscas.ConsultarCep = [&](const QString&) {
        if (falhar) throw Excecao("serviço indisponível");
        return enderecos;
    };
    tela->Novo();
    tela->cbPessoa->setCurrentText(QStringLiteral("FÍSICA"));
    tela->BuscarCnpj();
    EXPECT_EQ(dialogos.value(0), "Atenção / Não é possivel buscar informações de pessoas físicas!");
    // A natural person is refused before the service is consulted.
    EXPECT_TRUE(pedido.isEmpty());
    tela->cbPessoa->setCurrentText(QStringLiteral("JURÍDICA"));
    tela->edCnpj->setText("11444777000161");
    tela->BuscarCnpj();
    EXPECT_EQ(pedido, "11444777000161");  // cleaned of its punctuation
    EXPECT_EQ(tela->edNome->text(), "ATACADO SUL LTDA");
    // The service gave a city name and a state, and the form found the matching code in its own
    // list.
    EXPECT_EQ(tela->cbCidade->currentData().toInt(), 4305108);
    EXPECT_EQ(Documento(tela->edCep), "95.020-000");
    // The postal code: no address, a failure, then an address in a city the table lacks.
    tela->BuscarCep();
    EXPECT_EQ(dialogos.value(1), "Nada encontrado / Nenhum Endereço encontrado");
    falhar = true;
    tela->BuscarCep();
    // The exception thrown by the lookup ends as a dialog carrying its message and does not escape
    // from BuscarCep.
    EXPECT_EQ(dialogos.value(2), "Falha / serviço indisponível");
    falhar = false;
    enderecos = {TEnderecoCep{"Avenida", "Brasil", "Zona Nova", "Cidade Que Falta", "SC", "4299999"}};
    tela->BuscarCep();
    // A city that is not in the table brings no dialog; the rest of the address is still filled
    // in.
    EXPECT_EQ(dialogos.size(), 3);
    // The street type and the street name arrive as separate fields and are joined in capitals,
    // replacing the earlier street.
    EXPECT_EQ(tela->edEndereco->text(), "AVENIDA BRASIL");
    EXPECT_EQ(tela->edBairro->text(), "ZONA NOVA");
    EXPECT_EQ(tela->cbUf->currentText(), "SC");
    EXPECT_EQ(tela->cbCidade->currentIndex(), -1);  // code 0: no such city
    EXPECT_EQ(tela->edNumero->text(), "10");         // the number is not the service's
}
}  // namespace
