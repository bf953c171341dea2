/*
 * Edits a person's full record in a tabbed dialog, together with the contact history and preferred
 * sizes that hang from it. The constructor builds every page, fills the widgets from m_pessoa and
 * only then connects the signals; PessoaDaTela does the reverse when saving. Contacts and sizes
 * are written at once by their own buttons and need a person code, so PessoaGravadaPara saves a
 * new person first. Company and postal-code look-ups fill the fields without saving, and photo
 * changes stay in m_pessoa until the person is written.
 */
#include "registers/telas/FrmCadPessoa.h"

#include "registers/ConsultaIE.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/data/Buscas.h"
#include "core/log/Log.h"
#include "core/data/Validacao.h"
#include "core/data/FotoPessoa.h"
#include "core/data/ServicosDesktop.h"
#include "access/FrmSupervisor.h"
#include "registers/CadastroRapido.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "registers/telas/Webcam.h"
#include "ui/kit/Botao.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
// These two texts are the combo items, the values put in Tipo and the keys compared by AplicarTipo
// and BuscarCnpj, so a changed spelling would stop stored records from matching.
const QString kFisica = QString::fromUtf8("FÍSICA");
const QString kJuridica = QString::fromUtf8("JURÍDICA");
// The position in this list is the value kept in TipoEnteGov, from 0 (blank) to 6. Reordering or
// inserting an entry would change the meaning of saved records, and the clamp in the constructor
// must follow the length.
const QStringList kEntes{QString(), QString::fromUtf8("UNIÃO"), QStringLiteral("ESTADO"), QStringLiteral("DISTRITO FEDERAL"),
                         QString::fromUtf8("MUNICÍPIO"), QString::fromUtf8("CONSÓRCIO PÚBLICO"),
                         QString::fromUtf8("COMITÊ GESTOR DO IBS")};

// Builds a date field that can be empty, which QDateEdit does not offer by itself: the minimum
// date plays the part of no date. DataDoCampo turns it back into an invalid QDate when reading.
QDateEdit* CampoDeData(QWidget* pai, const char* nome, const QDate& data) {
    auto* d = Nomeado(new QDateEdit(pai), nome);
    PrepararData(d);
    // The lowest date stands for "not filled".
    d->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows the special text while the date equals the minimum. It has to be a space, because
    // an empty string switches the feature off and 01/01/1900 would appear.
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(data.isValid() ? data : d->minimumDate());
    return d;
}
TBotaoBS* BotaoDeAjuda(QWidget* pai, const char* nome, std::function<void()> ajuda) {
    TBotaoBS* b = CriarBotao(pai, QStringLiteral("?"), QStringLiteral("O que é este campo"), std::move(ajuda), tmContorno, ebInfo);
    b->setObjectName(QLatin1String(nome));
    b->setFixedWidth(32);
    return b;
}

// The reverse of CampoDeData: a field left at 01/01/1900 gives an invalid QDate, so that day
// cannot be entered as a real date.
QDate DataDoCampo(const QDateEdit* d) { return d->date() == d->minimumDate() ? QDate() : d->date(); }

// The installation's own answer to a field's question, when it has one: the
// shop's explanation comes before the program's.
bool RespostaDaInstalacao(TDados& dados, const QString& pergunta) {
    // An empty answer, or one that starts with "Ainda N", counts as no answer; false then tells
    // the caller to show the built-in help. Otherwise the text is shown here and true ends the
    // caller's work.
    const QString resposta = GptGestor(dados, pergunta).trimmed();
    if (resposta.isEmpty() || resposta.startsWith(QStringLiteral("Ainda N"))) return false;
    Informar(pergunta, resposta);
    return true;
}

}  // namespace

TfrmCadPessoa::TfrmCadPessoa(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCadPessoa"));
    setWindowTitle(QStringLiteral("Cadastro de Pessoa"));
    setModal(true);
    setFont(FonteDoTexto(12));
    // Read before the pages are built, because some of their widgets, such as the date fields and
    // the photo, take their contents from m_pessoa while being created.
    m_pessoa = codigo > 0 ? LerPessoa(dados, codigo) : NovaPessoa(dados);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("Cliente, fornecedor, funcionário, administradora e parceiro no mesmo "
                                                      "cadastro — os Parâmetros decidem onde ele aparece; CPF/CNPJ e CEP "
                                                      "preenchem o resto com F2.")));
    // The outside services are reached through these three replaceable functions, so that another
    // implementation can be put in after construction without touching BuscarCnpj, BuscarCep or
    // ExcluirTamanho.
    ConsultarCnpj = [](const QString& cnpj, TPessoa& p) { BuscaCNPJ(cnpj, p); };
    ConsultarCep = [](const QString& cep) { return ConsultaCadastroDaInstalacao()->BuscaCEP(cep); };
    Autorizar = [](const QString& motivo) { return TFrmSupervisor::Autorizar(motivo); };
    abas = Nomeado(new QTabWidget(this), "abas");
    auto* area = new QWidget(abas);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(24, 12, 24, 8);
    g->setHorizontalSpacing(14);
    g->setVerticalSpacing(6);
    auto celula = [g](int l, int c, const QString& legenda, QWidget* w, int colunas = 1) { CampoNaGrade(g, l, c, legenda, w, colunas); };
    lbCodigo = Nomeado(new QLabel(m_pessoa.Codigo > 0 ? QString::number(m_pessoa.Codigo) : QString::fromUtf8("—")), "lbCodigo");
    lbCodigo->setFont(FonteDoTexto(14, true));
    cbTipo = Nomeado(new QComboBox, "cbTipo");
    cbTipo->addItems({QString(), kFisica, kJuridica});
    edCnpj = Nomeado(new QLineEdit, "edCnpj");
    edIe = Nomeado(new QLineEdit, "edIe");
    edIe->setMaxLength(20);
    cbIsento = Nomeado(new QComboBox, "cbIsento");
    // The text is for the user and the item data is what is stored: "0", "1" or "2". Code that
    // selects or reads this combo must go through findData and currentData, not through the index
    // or the text.
    cbIsento->addItem(QStringLiteral("CONTRIBUINTE"), QStringLiteral("0"));
    cbIsento->addItem(QStringLiteral("ISENTO"), QStringLiteral("1"));
    cbIsento->addItem(QString::fromUtf8("NÃO CONTRIBUINTE"), QStringLiteral("2"));
    cbRegime = Nomeado(new QComboBox, "cbRegime");
    cbRegime->addItems({QString(), QStringLiteral("SIMPLES"), QStringLiteral("NORMAL")});
    edRazao = Nomeado(new QLineEdit, "edRazao");
    edRazao->setMaxLength(60);
    edFantasia = Nomeado(new QLineEdit, "edFantasia");
    edFantasia->setMaxLength(50);
    edEndereco = Nomeado(new QLineEdit, "edEndereco");
    edEndereco->setMaxLength(50);
    edNumero = Nomeado(new QLineEdit, "edNumero");
    edNumero->setMaxLength(10);
    edComplemento = Nomeado(new QLineEdit, "edComplemento");
    edComplemento->setMaxLength(50);
    edBairro = Nomeado(new QLineEdit, "edBairro");
    edBairro->setMaxLength(35);
    cbUf = Nomeado(new QComboBox, "cbUf");
    cbUf->addItem(QString());
    cbUf->addItems(UfsDoBrasil());
    cbCidade = Nomeado(new QComboBox, "cbCidade");
    edCep = Nomeado(new QLineEdit, "edCep");
    // The mask accepts eight digits and adds the hyphen itself, so text() includes punctuation.
    // Readers of this field that need bare digits strip everything else first.
    edCep->setInputMask(QStringLiteral("99999-999;_"));
    edFone = Nomeado(new QLineEdit, "edFone");
    edCelular = Nomeado(new QLineEdit, "edCelular");
    for (QLineEdit* e : {edFone, edCelular}) e->setMaxLength(14);
    edEmail = Nomeado(new QLineEdit, "edEmail");
    edEmail->setMaxLength(60);
    edLimite = Nomeado(new QLineEdit, "edLimite");
    AceitarSoValor(edLimite);
    ckCliente = Nomeado(new QCheckBox(QStringLiteral("Cliente")), "ckCliente");
    ckFornecedor = Nomeado(new QCheckBox(QStringLiteral("Fornecedor")), "ckFornecedor");
    ckFuncionario = Nomeado(new QCheckBox(QString::fromUtf8("Funcionário")), "ckFuncionario");
    ckAdministradora = Nomeado(new QCheckBox(QStringLiteral("Administradora")), "ckAdministradora");
    ckAtivo = Nomeado(new QCheckBox(QStringLiteral("Ativo")), "ckAtivo");
    ckCcf = Nomeado(new QCheckBox(QStringLiteral("CCF/SPC")), "ckCcf");
    edObs = Nomeado(new QPlainTextEdit, "edObs");
    edObs->setFixedHeight(56);

    celula(0, 0, QString::fromUtf8("Código"), lbCodigo);
    celula(0, 1, QStringLiteral("Tipo de pessoa"), cbTipo);
    // The look-ups also answer F2 in their fields.
    auto comBusca = [this](QWidget* campo, const char* nome, const QString& dica, std::function<void()> buscar) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(campo, 1);
        TBotaoBS* b = CriarBotao(w, QStringLiteral("Buscar"), dica, std::move(buscar), tmContorno, ebPrimario);
        b->setObjectName(QLatin1String(nome));
        l->addWidget(b);
        return w;
    };
    celula(0, 2, QStringLiteral("CPF / CNPJ"), comBusca(edCnpj, "btBuscarCnpj", QStringLiteral("Busca o cadastro na Receita pelo CNPJ (ou F2 no campo)"),
                                                        [this] { BuscarCnpj(); }));
    celula(0, 3, QStringLiteral("RG / Inscrição Estadual"), edIe);
    celula(1, 0, QStringLiteral("Nome / Razão social"), edRazao, 2);
    celula(1, 2, QStringLiteral("Apelido / Fantasia"), edFantasia);
    auto* contribuinte = new QWidget;
    auto* lc = new QHBoxLayout(contribuinte);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(cbIsento, 1);
    lc->addWidget(BotaoDeAjuda(contribuinte, "btAjudaContribuinte", [this] { AjudaDoContribuinte(); }));
    celula(1, 3, QStringLiteral("Tipo de contribuinte"), contribuinte);
    celula(2, 0, QString::fromUtf8("Endereço"), edEndereco, 2);
    celula(2, 2, QString::fromUtf8("Número"), edNumero);
    celula(2, 3, QStringLiteral("Complemento"), edComplemento);
    celula(3, 0, QStringLiteral("Bairro"), edBairro);
    celula(3, 1, QStringLiteral("UF"), cbUf);
    celula(3, 2, QStringLiteral("Cidade"), cbCidade);
    celula(3, 3, QStringLiteral("CEP"), comBusca(edCep, "btBuscarCep", QString::fromUtf8("Busca o endereço pelo CEP (ou F2 no campo)"),
                                                 [this] { BuscarCep(); }));
    celula(4, 0, QStringLiteral("Fone"), edFone);
    celula(4, 1, QStringLiteral("Celular"), edCelular);
    celula(4, 2, QStringLiteral("E-mail (recebe o XML da NF-e)"), edEmail, 2);
    auto* regime = new QWidget;
    auto* lr = new QHBoxLayout(regime);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(cbRegime, 1);
    lr->addWidget(BotaoDeAjuda(regime, "btAjudaRegime", [this] { AjudaDoRegime(); }));
    celula(5, 0, QString::fromUtf8("Regime tributário"), regime);
    celula(5, 1, QString::fromUtf8("Limite de crédito"), edLimite);
    edFone2 = Nomeado(new QLineEdit, "edFone2");
    edFone2->setMaxLength(14);
    edWhatsApp = Nomeado(new QLineEdit, "edWhatsApp");
    edWhatsApp->setMaxLength(14);
    cbTabelaPreco = Nomeado(new QComboBox, "cbTabelaPreco");
    // The price table's code travels as item data; the save reads it with currentData, so the
    // order of the rows does not matter.
    for (const auto& [codigo, nome] : TabelasDePreco(dados)) cbTabelaPreco->addItem(nome, codigo);
    celula(5, 2, QStringLiteral("Tabela de preço"), cbTabelaPreco);
    celula(5, 3, QStringLiteral("WhatsApp"), edWhatsApp);
    celula(6, 0, QStringLiteral("Fone 2"), edFone2);
    auto* papeis = new QHBoxLayout;
    ckProdutorRural = Nomeado(new QCheckBox(QStringLiteral("Produtor Rural")), "ckProdutorRural");
    ckAtendente = Nomeado(new QCheckBox(QStringLiteral("Atendente")), "ckAtendente");
    ckTecnico = Nomeado(new QCheckBox(QString::fromUtf8("Técnico")), "ckTecnico");
    ckRetemIss = Nomeado(new QCheckBox(QString::fromUtf8("Retém ISS")), "ckRetemIss");
    ckGovernamental = Nomeado(new QCheckBox(QStringLiteral("Governamental")), "ckGovernamental");
    for (QCheckBox* c : {ckCliente, ckFornecedor, ckFuncionario, ckAdministradora, ckAtivo, ckCcf, ckProdutorRural, ckAtendente,
                         ckTecnico, ckRetemIss, ckGovernamental})
        papeis->addWidget(c);
    papeis->addStretch();
    g->addLayout(papeis, 7, 0, 1, 4);
    edComissao = Nomeado(new QLineEdit, "edComissao");
    AceitarSoValor(edComissao);
    cbEnteGov = Nomeado(new QComboBox, "cbEnteGov");
    cbEnteGov->addItems(kEntes);
    cbRecebimento = Nomeado(new QComboBox, "cbRecebimento");
    cbRecebimento->addItems({QString(), QStringLiteral("MENSALIDADE"), QStringLiteral("ANUIDADE")});
    celula(6, 1, QString::fromUtf8("% Comissão do técnico"), edComissao);
    celula(6, 2, QStringLiteral("Ente governamental"), cbEnteGov);
    celula(6, 3, QStringLiteral("Tipo de Recebimento"), cbRecebimento);
    celula(8, 0, QString::fromUtf8("Observações"), edObs, 4);
    g->setRowStretch(9, 1);
    abas->addTab(area, QString::fromUtf8("Dados Básicos"));
    // The remaining pages must exist before the filling below, which writes into widgets they
    // create, such as edEmail2, cbSexo and edAutorizado. LerContatos and LerTamanhos also need the
    // grid models made there.
    abas->addTab(PaginaAdicionais(), QStringLiteral("Adicionais"));
    abas->addTab(PaginaAutorizados(), QStringLiteral("Autorizados"));
    abas->addTab(PaginaContatos(), QStringLiteral("Contatos"));
    abas->addTab(PaginaEspecial(), QStringLiteral("Especial"));
    caixa->addWidget(abas, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QStringLiteral("Sai sem gravar"), [this] { Sair(); }, fnSair);
    CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Gravar"), QStringLiteral("Grava a pessoa e fecha"), [this] { Gravar(); }, fnGravar);
    caixa->addWidget(barra);
    resize(980, 640);

    const TPessoaCompleta& p = m_pessoa;
    // findText gives -1 for a text that is not in the list; max turns that into 0, the blank first
    // item. The other text combos filled below use the same fallback.
    cbTipo->setCurrentIndex(std::max(0, int(cbTipo->findText(p.Tipo))));
    // The mask has to be in place before the document is written, so that the text is formatted on
    // entry: under the CPF mask, 11122233344 becomes 111.222.333-44.
    AplicarTipo();
    edCnpj->setText(p.Cnpj);
    edIe->setText(p.Ie);
    // There is no fallback to the first item here: a stored value outside "0", "1" and "2" leaves
    // nothing selected instead of passing the person off as a contributor.
    cbIsento->setCurrentIndex(cbIsento->findData(p.Isento));
    cbRegime->setCurrentIndex(std::max(0, int(cbRegime->findText(p.RegimeTributario))));
    edRazao->setText(p.Razao);
    edFantasia->setText(p.Fantasia);
    edEndereco->setText(p.Endereco);
    edNumero->setText(p.Numero);
    edComplemento->setText(p.Complemento);
    edBairro->setText(p.Bairro);
    cbUf->setCurrentIndex(std::max(0, int(cbUf->findText(p.Uf))));
    // Called by hand because the cbUf signal is not connected yet. The cities of the state must be
    // listed before the next line can find the stored city code among them.
    CarregarCidades();
    // A code missing from the state's list gives -1 and leaves no city selected, which the save
    // later reports to the checks as no city chosen.
    cbCidade->setCurrentIndex(cbCidade->findData(p.CodMun));
    edCep->setText(p.Cep);
    edFone->setText(p.Fone1);
    edCelular->setText(p.Celular1);
    edEmail->setText(p.Email1);
    MostrarValor(edLimite, p.Limite);
    ckCliente->setChecked(p.Cliente);
    ckFornecedor->setChecked(p.Fornecedor);
    ckFuncionario->setChecked(p.Funcionario);
    ckAdministradora->setChecked(p.Administradora);
    ckAtivo->setChecked(p.Ativo);
    ckCcf->setChecked(p.Ccf);
    edObs->setPlainText(p.Obs);
    // An unknown price table falls back to the first row, so the next save stores that row's code.
    cbTabelaPreco->setCurrentIndex(std::max(0, int(cbTabelaPreco->findData(p.TabelaPreco))));
    ckProdutorRural->setChecked(p.ProdutorRural);
    ckAtendente->setChecked(p.Atendente);
    ckTecnico->setChecked(p.Tecnico);
    ckRetemIss->setChecked(p.RetemIss);
    ckGovernamental->setChecked(p.Governamental);
    MostrarValor(edComissao, p.Comissao);
    // Keeps a stored number inside the seven entries of kEntes: -1 becomes 0 and 9 becomes 6.
    cbEnteGov->setCurrentIndex(std::clamp(p.TipoEnteGov, 0, 6));
    cbRecebimento->setCurrentIndex(std::max(0, int(cbRecebimento->findText(p.TipoRecebimento))));
    edFone2->setText(p.Fone2);
    edWhatsApp->setText(p.WhatsApp);
    edEmail2->setText(p.Email2);
    cbEstadoCivil->setCurrentIndex(std::max(0, int(cbEstadoCivil->findText(p.EstadoCivil))));
    cbSexo->setCurrentIndex(std::max(0, int(cbSexo->findText(p.Sexo))));
    edPai->setText(p.Pai);
    edMae->setText(p.Mae);
    MostrarValor(edSalario, p.Salario);
    for (int i = 0; i < 3; ++i) edAutorizado[i]->setText(p.Autorizados[i]);
    for (QLineEdit* e : {edRazao, edFantasia, edEndereco, edNumero, edComplemento, edBairro, edEmail, edEmail2, edPai, edMae,
                         edIe, edAutorizado[0], edAutorizado[1], edAutorizado[2]})
        EmMaiusculas(e);
    // The two fields are watched so that F2 starts their look-up while they have the focus;
    // eventFilter tells them apart by pointer.
    edCnpj->installEventFilter(this);
    edCep->installEventFilter(this);

    // Connected after the filling, so that opening a record does not correct the contributor mark
    // or reload cities. From here on a change of kind reapplies the mask first and then rechecks
    // the mark.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        AplicarTipo();
        CorrigirContribuinte();
    });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so the index
    // set inside CorrigirContribuinte does not call it again.
    connect(cbIsento, &QComboBox::activated, this, [this] { CorrigirContribuinte(); });
    connect(edIe, &QLineEdit::editingFinished, this, [this] { CorrigirContribuinte(); });
    // Also fires when code changes the state, and BuscarCnpj relies on this to have the right
    // cities loaded before it selects one.
    connect(cbUf, &QComboBox::currentIndexChanged, this, [this] { CarregarCidades(); });
    // A nickname left blank takes the name.
    connect(edFantasia, &QLineEdit::editingFinished, this, [this] {
        // The name may have 60 characters and the nickname 50, so a longer name is cut. Spaces
        // alone count as blank, and a nickname already typed is kept.
        if (edFantasia->text().trimmed().isEmpty()) edFantasia->setText(edRazao->text().trimmed().left(50));
    });
    // Both reads come last: they fill models created by the pages and, for a person without a
    // code, leave the lists empty.
    LerContatos();
    LerTamanhos();
    cbTipo->setFocus();
}

// The CPF or CNPJ is typed through the format of the kind: 11 digits of a CPF,
// or the 14 characters of a CNPJ whose first 12 may be letters.
void TfrmCadPessoa::AplicarTipo() {
    // Taken before the mask changes and put back afterwards, because a new mask reformats the
    // content. DocumentoDigitado gives an empty text for a field that holds just separators, so
    // those are not carried over as if typed.
    const QString atual = DocumentoDigitado();
    const QString tipo = cbTipo->currentText();
    // In a Qt mask 9 requires a digit, N a letter or digit, and > turns what follows into
    // capitals. The CNPJ mask has 2+3+3+4 = 12 N positions and two check digits; a blank kind
    // removes the mask.
    edCnpj->setInputMask(tipo == kFisica ? QStringLiteral("999.999.999-99;_")
                         : tipo == kJuridica ? QStringLiteral(">NN.NNN.NNN/NNNN-99;_")
                                             : QString());
    edCnpj->setText(atual);
    // The employee box is available to every kind except a company, including while the kind is
    // still blank.
    ckFuncionario->setEnabled(tipo != kJuridica);
    if (lbNascimento) lbNascimento->setText(tipo == kJuridica ? QStringLiteral("DT.Abertura") : QStringLiteral("DT.Nascimento"));
}

// Builds the page of personal data and photo. The three dates are filled here from m_pessoa, while
// the other fields stay empty until the constructor writes them, so m_pessoa must already be
// loaded.
QWidget* TfrmCadPessoa::PaginaAdicionais() {
    auto* pagina = new QWidget(abas);
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(24, 12, 24, 8);
    g->setHorizontalSpacing(14);
    lbNascimento = Nomeado(new QLabel(QStringLiteral("DT.Nascimento"), pagina), "lbNascimento");
    edNascimento = CampoDeData(pagina, "edNascimento", m_pessoa.Nascimento);
    cbEstadoCivil = Nomeado(new QComboBox(pagina), "cbEstadoCivil");
    cbEstadoCivil->addItems({QString(), QStringLiteral("CASADO"), QStringLiteral("SOLTEIRO"), QStringLiteral("DIVORCIADO"),
                             QString::fromUtf8("VIÚVO")});
    cbSexo = Nomeado(new QComboBox(pagina), "cbSexo");
    cbSexo->addItems({QString(), QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")});
    edAdmissao = CampoDeData(pagina, "edAdmissao", m_pessoa.Admissao);
    edDemissao = CampoDeData(pagina, "edDemissao", m_pessoa.Demissao);
    edPai = Nomeado(new QLineEdit(pagina), "edPai");
    edMae = Nomeado(new QLineEdit(pagina), "edMae");
    edPai->setMaxLength(50);
    edMae->setMaxLength(50);
    edSalario = Nomeado(new QLineEdit(pagina), "edSalario");
    AceitarSoValor(edSalario);
    edEmail2 = Nomeado(new QLineEdit(pagina), "edEmail2");
    edEmail2->setMaxLength(60);
    g->addWidget(lbNascimento, 0, 0);
    g->addWidget(edNascimento, 1, 0);
    CampoNaGrade(g, 2, 0, QStringLiteral("Estado Civil"), cbEstadoCivil);
    CampoNaGrade(g, 2, 1, QStringLiteral("Sexo"), cbSexo);
    CampoNaGrade(g, 3, 0, QString::fromUtf8("Admissão"), edAdmissao);
    CampoNaGrade(g, 3, 1, QString::fromUtf8("Demissão"), edDemissao);
    CampoNaGrade(g, 4, 0, QStringLiteral("Pai"), edPai);
    CampoNaGrade(g, 4, 1, QString::fromUtf8("Mãe"), edMae);
    CampoNaGrade(g, 5, 0, QString::fromUtf8("Salário"), edSalario);
    CampoNaGrade(g, 5, 1, QStringLiteral("E-mail 2"), edEmail2);
    lbFoto = Nomeado(new QLabel(pagina), "lbFoto");
    lbFoto->setFixedSize(200, 200);
    lbFoto->setAlignment(Qt::AlignCenter);
    lbFoto->setStyleSheet(QStringLiteral("border: 1px solid #CED4DA;"));
    // The photo occupies rows 0 to 4 of the third column, beside the fields, which leaves row 5 of
    // that column for its buttons.
    g->addWidget(lbFoto, 0, 2, 5, 1, Qt::AlignTop);
    auto* fotos = new QHBoxLayout;
    auto* arquivo = CriarBotao(pagina, QStringLiteral("Arquivo"), QStringLiteral("Escolhe a foto num arquivo"), [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Foto"), QString(), FiltroDeFotos());
        // The file dialog returns an empty name when cancelled, and the current photo then stays.
        if (!f.isEmpty()) FotoDoArquivo(f);
    }, tmContorno, ebPrimario);
    arquivo->setObjectName(QStringLiteral("btFotoArquivo"));
    btCamera = CriarBotao(pagina, QString::fromUtf8("Câmera"), QString::fromUtf8("Tira a foto com a câmera do computador"),
                          [this] { FotoDaCamera(); }, tmContorno, ebPrimario);
    btCamera->setObjectName(QStringLiteral("btFotoCamera"));
    // The button is created even without a camera and only hidden, so btCamera points to a widget
    // on every computer.
    btCamera->setVisible(TWebcam::Disponivel());
    auto* remover = CriarBotao(pagina, QStringLiteral("Remover"), QStringLiteral("Tira a foto do cadastro"), [this] { RemoverFoto(); },
                               tmContorno, ebPerigo);
    remover->setObjectName(QStringLiteral("btFotoRemover"));
    // A loop over a braced list needs one element type, hence the casts of the two button pointers
    // to QWidget.
    for (QWidget* b : {static_cast<QWidget*>(arquivo), btCamera, static_cast<QWidget*>(remover)}) fotos->addWidget(b);
    g->addLayout(fotos, 5, 2);
    g->setRowStretch(6, 1);
    MostrarFoto();
    return pagina;
}

QWidget* TfrmCadPessoa::PaginaAutorizados() {
    auto* pagina = new QWidget(abas);
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(24, 12, 24, 8);
    // Slot i of edAutorizado matches Autorizados[i] in the record, while captions and object names
    // count from 1: edAutorizado[0] is "edAutorizado1". The limit of three is repeated in the
    // constructor and in PessoaDaTela.
    for (int i = 0; i < 3; ++i) {
        edAutorizado[i] = new QLineEdit(pagina);
        edAutorizado[i]->setObjectName(QStringLiteral("edAutorizado%1").arg(i + 1));
        edAutorizado[i]->setMaxLength(30);
        CampoNaGrade(g, i, 0, QStringLiteral("Autorizado %1").arg(i + 1), edAutorizado[i]);
    }
    auto* nota = new QLabel(QString::fromUtf8("(*) Autorizados a comprar na ficha do cliente desde que o titular assine o termo de "
                                              "confissão de divida. Nome do Autorizado aparecera no Portador caso seja selecionado."),
                            pagina);
    nota->setWordWrap(true);
    g->addWidget(nota, 3, 0);
    g->setRowStretch(4, 1);
    return pagina;
}

// ---------------------------------------------------------------- contacts

QWidget* TfrmCadPessoa::PaginaContatos() {
    // Builds the contact grid, the editors under it and their buttons. The page starts with no
    // rows; LerContatos fills it at the end of the constructor and again after each write.
    auto* pagina = new QWidget(abas);
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(24, 12, 24, 8);
    g->setHorizontalSpacing(14);
    m_modeloContatos = new TModeloConsulta(this);
    gradeContatos = Nomeado(new TGradeBS(pagina), "gradeContatos");
    // The columns are defined with no rows before the grid is prepared, so that the captions and
    // widths given next have columns to apply to. LerContatos must repeat the same three names.
    m_modeloContatos->Definir({QStringLiteral("DATA_HORA"), QStringLiteral("DATA_RETORNO"), QStringLiteral("PESSOA")}, {}, {});
    PrepararGradeDeLista(gradeContatos, m_modeloContatos, {QStringLiteral("Data/Hora"), QStringLiteral("Data Retorno"),
                                                           QStringLiteral("Pessoa")}, {150, 120, 0});
    g->addWidget(gradeContatos, 0, 0, 1, 2);
    edRetorno = CampoDeData(pagina, "edRetorno", QDate());
    edTituloContato = Nomeado(new QLineEdit(pagina), "edTituloContato");
    edTituloContato->setMaxLength(200);
    EmMaiusculas(edTituloContato);
    edDescricaoContato = Nomeado(new QPlainTextEdit(pagina), "edDescricaoContato");
    edDescricaoContato->setFixedHeight(70);
    CampoNaGrade(g, 1, 0, QStringLiteral("Data do Retorno"), edRetorno);
    CampoNaGrade(g, 1, 1, QStringLiteral("Motivo do Contato"), edTituloContato);
    CampoNaGrade(g, 2, 0, QString::fromUtf8("Descrição do Contato"), edDescricaoContato, 2);
    auto* botoes = new QHBoxLayout;
    auto botao = [&](const char* nome, const QString& legenda, const QString& dica, std::function<void()> f, TEstiloBotao estilo) {
        TBotaoBS* b = CriarBotao(pagina, legenda, dica, std::move(f), tmContorno, estilo);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
    };
    botao("btNovoContato", QStringLiteral("Novo contato"), QStringLiteral("Registra um contato agora"), [this] { NovoContato(); },
          ebPrimario);
    botao("btGravarContato", QStringLiteral("Gravar"), QStringLiteral("Grava o contato digitado"), [this] { GravarContato(); },
          ebPrimario);
    botao("btCancelarContato", QStringLiteral("Cancelar"), QStringLiteral("Desfaz o que foi digitado"), [this] { CancelarContato(); },
          ebInfo);
    botao("btExcluirContato", QStringLiteral("Excluir"), QStringLiteral("Tira o contato selecionado"), [this] { ExcluirContato(); },
          ebPerigo);
    botoes->addStretch();
    g->addLayout(botoes, 3, 0, 1, 2);
    g->setRowStretch(0, 1);
    // A Qt view gets a new selection model when its model is set, so this connection has to come
    // after PrepararGradeDeLista. Connected earlier, it would listen to an object the grid no
    // longer uses.
    connect(gradeContatos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // The grid row is used directly as an index into m_contatos, and the check covers the
        // moments when there is no current row or the list is shorter than the row asked for.
        if (i.isValid() && i.row() < m_contatos.size()) {
            MostrarContato(m_contatos.at(i.row()));
            edRetorno->setFocus();
        }
    });
    return pagina;
}

void TfrmCadPessoa::LerContatos() {
    // A person not saved yet has no code to search by, so the list is simply empty and the
    // database is not asked for contacts.
    m_contatos = m_pessoa.Codigo > 0 ? ContatosDaPessoa(m_dados, m_pessoa.Codigo) : QList<TContatoPessoa>();
    std::vector<QVariantList> linhas;
    // One grid row is made per contact, in list order, which keeps row i equal to m_contatos[i]
    // for the selection handler. A contact without a return date shows an empty cell.
    for (const TContatoPessoa& c : m_contatos)
        linhas.push_back({c.DataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                          c.Retorno.isValid() ? c.Retorno.toString(QStringLiteral("dd/MM/yyyy")) : QString(), c.NomePessoa});
    m_modeloContatos->Definir({QStringLiteral("DATA_HORA"), QStringLiteral("DATA_RETORNO"), QStringLiteral("PESSOA")}, {},
                              std::move(linhas));
    // The editors are never left on an old contact: they show the first of the list, or a fresh
    // one when the list is empty. The :: picks the free function, since the method of the same
    // name would ask to save the person.
    MostrarContato(m_contatos.isEmpty() ? ::NovoContato(m_dados, m_pessoa.Codigo) : m_contatos.first());
}

void TfrmCadPessoa::MostrarContato(const TContatoPessoa& c) {
    // The whole contact is kept, not just the three visible fields, so GravarContato can start
    // from it and preserve its code and the values that have no editor here.
    m_contato = c;
    edRetorno->setDate(c.Retorno.isValid() ? c.Retorno : edRetorno->minimumDate());
    edTituloContato->setText(c.Titulo);
    edDescricaoContato->setPlainText(c.Motivo);
}

// Guarantees that the person has a code before a contact or size is attached to it, saving the
// typed record when needed. It returns false after a warning, and the caller must then stop. oque
// is the item's name as placed in the message, such as "um contato".
bool TfrmCadPessoa::PessoaGravadaPara(const QString& oque) {
    // A person already saved passes at once, without writing pending changes in the other fields;
    // those wait for Gravar.
    if (m_pessoa.Codigo > 0) return true;
    TPessoaCompleta p = PessoaDaTela();
    QString falha;
    try {
        // The same two checks and the same order as in ConferirEGravar, but a failure ends in one
        // general warning instead of the refusal box with focus on the field.
        TRecusa r = ConferirAdicionaisDaPessoa(p);
        if (r.Vazia()) r = ConferirPessoaParaGravar(m_dados, ParaConferir(p, cbCidade->currentIndex() >= 0));
        if (r.Vazia()) GravarPessoa(m_dados, p);
        else falha = r.Mensagem.isEmpty() ? QStringLiteral("recusado pelo operador") : r.Mensagem;
    } catch (std::exception& e) {
        falha = MensagemDaExcecao(e);
    }
    if (!falha.isEmpty()) {
        LogAviso(QStringLiteral("Pessoas"), QStringLiteral("novo ") + oque, falha);
        Avisar(QStringLiteral("Falta preencher"),
               QString::fromUtf8("Complete o cadastro da pessoa e grave (F5) antes de lançar %1. O que você lança aqui fica preso "
                                 "ao cadastro, então o cadastro precisa existir primeiro.")
                   .arg(oque));
        return false;
    }
    // The saved copy becomes m_pessoa, so later contacts and sizes use its code and the next call
    // returns at once. Leaving through Sair afterwards does not undo this save.
    m_pessoa = p;
    lbCodigo->setText(QString::number(p.Codigo));
    return true;
}

void TfrmCadPessoa::NovoContato() {
    if (!PessoaGravadaPara(QStringLiteral("um contato"))) return;
    MostrarContato(::NovoContato(m_dados, m_pessoa.Codigo));
    // clearSelection removes the highlight but leaves the current row as it was, so
    // currentRowChanged does not fire and the blank contact just shown is not replaced.
    gradeContatos->clearSelection();
    edRetorno->setFocus();
}

void TfrmCadPessoa::GravarContato() {
    // Works on a copy, so m_contato keeps the values last shown if the save is refused or throws,
    // and CancelarContato can still find the contact by its code.
    TContatoPessoa c = m_contato;
    // Takes the code from the dialog's person at the moment of saving, instead of relying on the
    // one the contact was created with.
    c.Pessoa = m_pessoa.Codigo;
    c.Retorno = DataDoCampo(edRetorno);
    c.Titulo = edTituloContato->text();
    c.Motivo = edDescricaoContato->toPlainText();
    try {
        const TRecusa r = ::GravarContato(m_dados, c);
        if (!r.Vazia()) {
            MostrarRecusa(r);
            // Focus goes to the reason when TITULO was refused and to the return date for any
            // other field. The void cast lets a function without a result run the call and return
            // in one statement.
            return void((r.Campo == QLatin1String("TITULO") ? static_cast<QWidget*>(edTituloContato) : edRetorno)->setFocus());
        }
    } catch (std::exception& e) {
        return TratarNaAplicacao(this, e);
    }
    // The list is read again from the database, and the editors move to its first contact, which
    // need not be the one just saved.
    LerContatos();
}

void TfrmCadPessoa::CancelarContato() {
    const int codigo = m_contato.Codigo;
    // Looks for the contact by code in the list already in memory and shows it again, which drops
    // what was typed. One that is not in the list, such as a contact still being written, falls
    // through to a fresh read.
    for (const TContatoPessoa& c : m_contatos)
        if (c.Codigo == codigo) return MostrarContato(c);
    LerContatos();
}

void TfrmCadPessoa::ExcluirContato() {
    // A contact without a code was never saved, so there is nothing to delete. The target is the
    // contact in the editors, m_contato, and not the row highlighted in the grid.
    if (m_contato.Codigo <= 0) return;
    if (!Confirmar(QStringLiteral("Excluir contato"), QString::fromUtf8("Excluir este contato do histórico?"), {}, {},
                   QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true))
        return;
    try {
        ::ExcluirContato(m_dados, m_contato.Codigo);
    } catch (std::exception& e) {
        return TratarNaAplicacao(this, e);
    }
    LerContatos();
}

// ---------------------------------------------------------------- sizes

QWidget* TfrmCadPessoa::PaginaEspecial() {
    // Builds the grid of sizes with its pickers and buttons. Unlike the contacts page, the editors
    // stay locked until Incluir or Alterar opens them, and selecting a row does not copy it into
    // them.
    auto* pagina = new QWidget(abas);
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(24, 12, 24, 8);
    g->setHorizontalSpacing(14);
    auto* nota = new QLabel(QString::fromUtf8("Tamanho, cor e modelo que este cliente costuma levar — o vendedor consulta na hora "
                                              "de atender."),
                            pagina);
    nota->setWordWrap(true);
    g->addWidget(nota, 0, 0, 1, 4);
    m_modeloTamanhos = new TModeloConsulta(this);
    m_modeloTamanhos->Definir({QStringLiteral("TAMANHO"), QStringLiteral("MODELO_PREF"), QStringLiteral("COR_PREF"),
                               QStringLiteral("OBSERVACAO")}, {}, {});
    gradeTamanhos = Nomeado(new TGradeBS(pagina), "gradeTamanhos");
    // The remark takes the free width.
    PrepararGradeDeLista(gradeTamanhos, m_modeloTamanhos, {QStringLiteral("Tamanho"), QStringLiteral("Modelo"), QStringLiteral("Cor"),
                                                          QString::fromUtf8("Observação")}, {90, 150, 130, 0});
    g->addWidget(gradeTamanhos, 1, 0, 1, 4);
    // Each picker gets a blank item at index 0. IncluirTamanho resets to it, and AlterarTamanho
    // falls back to it when a stored text is no longer offered.
    auto lista = [pagina](const char* nome, const QStringList& itens) {
        auto* c = Nomeado(new QComboBox(pagina), nome);
        c->addItem(QString());
        c->addItems(itens);
        return c;
    };
    cbTamanho = lista("cbTamanho", TamanhosOferecidos());
    cbModelo = lista("cbModelo", ModelosOferecidos());
    cbCor = lista("cbCor", CoresOferecidas());
    edObsTamanho = Nomeado(new QLineEdit(pagina), "edObsTamanho");
    edObsTamanho->setMaxLength(200);
    EmMaiusculas(edObsTamanho);
    CampoNaGrade(g, 2, 0, QStringLiteral("Tamanho"), cbTamanho);
    CampoNaGrade(g, 2, 1, QStringLiteral("Modelo"), cbModelo);
    CampoNaGrade(g, 2, 2, QStringLiteral("Cor"), cbCor);
    CampoNaGrade(g, 2, 3, QString::fromUtf8("Observação"), edObsTamanho);
    auto* botoes = new QHBoxLayout;
    auto botao = [&](const char* nome, const QString& legenda, const QString& dica, std::function<void()> f, TEstiloBotao estilo) {
        TBotaoBS* b = CriarBotao(pagina, legenda, dica, std::move(f), tmContorno, estilo);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
    };
    botao("btIncluirTamanho", QStringLiteral("Incluir"), QStringLiteral("Lança um tamanho"), [this] { IncluirTamanho(); }, ebPrimario);
    botao("btAlterarTamanho", QStringLiteral("Alterar"), QStringLiteral("Altera o tamanho selecionado"), [this] { AlterarTamanho(); },
          ebInfo);
    botao("btGravarTamanho", QStringLiteral("Gravar"), QStringLiteral("Grava o tamanho digitado"), [this] { GravarTamanho(); },
          ebPrimario);
    botao("btExcluirTamanho", QStringLiteral("Excluir"), QStringLiteral("Tira o tamanho selecionado"), [this] { ExcluirTamanho(); },
          ebPerigo);
    botoes->addStretch();
    g->addLayout(botoes, 3, 0, 1, 4);
    g->setRowStretch(1, 1);
    // Starts the page locked. It comes last because AbrirTamanho touches the four editors, which
    // must all have been created.
    AbrirTamanho(false);
    return pagina;
}

void TfrmCadPessoa::LerTamanhos() {
    // As with contacts, a person without a code gets an empty list. The row order of m_tamanhos
    // must match the grid, because altering and deleting pick the size by row number.
    m_tamanhos = m_pessoa.Codigo > 0 ? TamanhosDaPessoa(m_dados, m_pessoa.Codigo) : QList<TTamanhoEspecial>();
    std::vector<QVariantList> linhas;
    for (const TTamanhoEspecial& t : m_tamanhos) linhas.push_back({t.Tamanho, t.Modelo, t.Cor, t.Observacao});
    m_modeloTamanhos->Definir({QStringLiteral("TAMANHO"), QStringLiteral("MODELO_PREF"), QStringLiteral("COR_PREF"),
                               QStringLiteral("OBSERVACAO")}, {}, std::move(linhas));
}

// The pickers take typing only while a size is being included or altered.
void TfrmCadPessoa::AbrirTamanho(bool aberto) {
    m_tamanhoAberto = aberto;
    for (QWidget* w : {static_cast<QWidget*>(cbTamanho), static_cast<QWidget*>(cbModelo), static_cast<QWidget*>(cbCor),
                       static_cast<QWidget*>(edObsTamanho)})
        w->setEnabled(aberto);
    // Closing forgets the size under alteration, so a later save cannot compare against a row from
    // an edit that has ended.
    if (!aberto) m_tamanhoAnterior.reset();
}

void TfrmCadPessoa::IncluirTamanho() {
    // Saves a new person first, since the size is stored under the person's code. If that fails,
    // the pickers stay as they were.
    if (!PessoaGravadaPara(QStringLiteral("um tamanho"))) return;
    for (QComboBox* c : {cbTamanho, cbModelo, cbCor}) c->setCurrentIndex(0);
    edObsTamanho->clear();
    AbrirTamanho(true);
    cbTamanho->setFocus();
}

void TfrmCadPessoa::AlterarTamanho() {
    const QModelIndex i = gradeTamanhos->currentIndex();
    // Does nothing without a current row or when the row lies beyond the list, as can happen with
    // an empty grid.
    if (!i.isValid() || i.row() >= m_tamanhos.size()) return;
    const TTamanhoEspecial& t = m_tamanhos.at(i.row());
    cbTamanho->setCurrentIndex(std::max(0, int(cbTamanho->findText(t.Tamanho))));
    cbModelo->setCurrentIndex(std::max(0, int(cbModelo->findText(t.Modelo))));
    cbCor->setCurrentIndex(std::max(0, int(cbCor->findText(t.Cor))));
    edObsTamanho->setText(t.Observacao);
    AbrirTamanho(true);
    // Keeps a copy of the size as it was before typing. TTamanhoEspecial is filled here with four
    // texts and no code, so GravarTamanho passes this copy along to tell which entry is being
    // replaced.
    m_tamanhoAnterior = t;
    cbTamanho->setFocus();
}

void TfrmCadPessoa::GravarTamanho() {
    // The button stays enabled all the time, so this test is what keeps a click from saving
    // pickers that nobody opened.
    if (!m_tamanhoAberto) return;
    const TTamanhoEspecial t{cbTamanho->currentText(), cbModelo->currentText(), cbCor->currentText(), edObsTamanho->text()};
    try {
        // The last argument points to the size being altered, or is null when none is held. The
        // pointer refers to a member and stays valid throughout the call.
        const TRecusa r = ::GravarTamanho(m_dados, m_pessoa.Codigo, t, m_tamanhoAnterior ? &*m_tamanhoAnterior : nullptr);
        if (!r.Vazia()) {
            MostrarRecusa(r);
            // A refusal of the model puts the focus there; any other goes to the size picker. The
            // pickers stay open so that the choice can be corrected.
            return void((r.Campo == QLatin1String("MODELO_PREF") ? cbModelo : cbTamanho)->setFocus());
        }
    } catch (std::exception& e) {
        return TratarNaAplicacao(this, e);
    }
    AbrirTamanho(false);
    LerTamanhos();
}

void TfrmCadPessoa::ExcluirTamanho() {
    const QModelIndex i = gradeTamanhos->currentIndex();
    if (!i.isValid() || i.row() >= m_tamanhos.size()) return;
    if (!Confirmar(QStringLiteral("Excluir tamanho"), QString::fromUtf8("Esta exclusão não tem volta."), {}, {},
                   QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true))
        return;
    // A supervisor goes straight on, while another user needs the approval of Autorizar. If that
    // function is not set, the deletion is denied. This is asked after the confirmation, so nobody
    // is called for a deletion already given up.
    if (!m_dados.eSupervisor && !(Autorizar && Autorizar(QStringLiteral("Excluir um tamanho especial do cliente.")))) return;
    try {
        ::ExcluirTamanho(m_dados, m_pessoa.Codigo, m_tamanhos.at(i.row()));
    } catch (std::exception& e) {
        return TratarNaAplicacao(this, e);
    }
    // Closes the pickers as well, because the size just deleted may be the one open for
    // alteration.
    AbrirTamanho(false);
    LerTamanhos();
}

void TfrmCadPessoa::AjudaDoRegime() {
    // The built-in text below appears only when the installation has no answer of its own for this
    // question.
    if (RespostaDaInstalacao(m_dados, QStringLiteral("REGIME TRIBUTARIO"))) return;
    Informar(QString::fromUtf8("Regime Tributário"),
             QString::fromUtf8("É o regime DESTA pessoa (o cliente ou o fornecedor), não o da sua empresa — o seu fica no cadastro "
                               "da Empresa (Configurações > Empresa)."),
             {QString::fromUtf8("SIMPLES — optante pelo Simples Nacional."),
              QString::fromUtf8("NORMAL — Lucro Presumido, Lucro Real ou qualquer regime fora do Simples."), QString(),
              QString::fromUtf8("Apertando F2 no CPF/CNPJ o sistema consulta a Sefaz e preenche este campo e a Inscrição Estadual "
                                "sozinho.")},
             QString::fromUtf8("O imposto da nota não sai daqui: quem manda é a tributação do produto e o regime da sua empresa. "
                               "Aqui é informação de cadastro, e o preenchimento é obrigatório para gravar."));
}

void TfrmCadPessoa::AjudaDoContribuinte() {
    if (RespostaDaInstalacao(m_dados, QStringLiteral("TIPO DE CONTRIBUINTE"))) return;
    QString mensagem = QString::fromUtf8("Diz se esta pessoa é inscrita no ICMS. É o que decide se a nota fiscal leva ou omite a "
                                         "Inscrição Estadual dela — errar aqui faz a Sefaz recusar a nota.");
    // Names the option chosen at the moment. With nothing selected, as after loading an unknown
    // mark, the sentence is left out rather than ending in an empty name.
    if (cbIsento->currentIndex() >= 0)
        mensagem += QStringLiteral("\r\n\r\nSelecionado agora: ") + cbIsento->currentText() + QLatin1Char('.');
    Informar(QStringLiteral("Tipo de Contribuinte"), mensagem,
             {QString::fromUtf8("CONTRIBUINTE — tem Inscrição Estadual, e ela vai na nota."),
              QString::fromUtf8("ISENTO — é contribuinte, mas dispensado de inscrição."),
              QString::fromUtf8("NÃO CONTRIBUINTE — pessoa física comum, órgão público ou empresa sem inscrição. A nota sai sem a "
                                "Inscrição Estadual."),
              QString(),
              QString::fromUtf8("Cadastro com CPF e sem Inscrição Estadual é sempre tratado como não contribuinte, mesmo que aqui "
                                "diga outra coisa."),
              QString::fromUtf8("Tipo em branco (cadastro antigo) ou CONTRIBUINTE sem Inscrição Estadual: a nota sai como não "
                                "contribuinte, sem a IE."),
              QString::fromUtf8("Na venda para outro estado, só o não contribuinte recebe a partilha do ICMS (DIFAL).")},
             QString::fromUtf8("CONTRIBUINTE exige a Inscrição Estadual preenchida; ISENTO e NÃO CONTRIBUINTE exigem o campo vazio "
                               "— a tela recusa gravar fora disso."));
}

void TfrmCadPessoa::MostrarFoto() {
    QImage imagem;
    // An empty photo is not decoded, and bytes that cannot be decoded also leave the image null,
    // so both cases end in the text "sem foto".
    if (!m_pessoa.Foto.isEmpty()) imagem.loadFromData(m_pessoa.Foto);
    if (imagem.isNull()) lbFoto->setText(QStringLiteral("sem foto"));
    else lbFoto->setPixmap(QPixmap::fromImage(imagem).scaled(lbFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmCadPessoa::FotoDoArquivo(const QString& arquivo) {
    QImage imagem;
    // An unreadable file is reported before m_pessoa.Foto is touched, so the earlier photo stays
    // in place.
    if (!CarregarFotoEmBitmap(arquivo, imagem))
        return void(Avisar(QString::fromUtf8("Não deu certo"),
                           QString::fromUtf8("Não foi possível ler esta imagem. O arquivo pode estar danificado ou num formato que "
                                             "o sistema não reconhece.")));
    // The image goes into the photo bytes of m_pessoa and not to the database. PessoaDaTela starts
    // from m_pessoa, which is how the photo reaches the next save of the person.
    if (!GravarFoto(m_pessoa.Foto, imagem))
        return void(MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível gravar a foto no cadastro.")));
    MostrarFoto();
}

void TfrmCadPessoa::FotoDaCamera() {
    QImage imagem;
    // Without a captured image the method ends silently, with the current photo unchanged; the
    // rest works as in FotoDoArquivo.
    if (!FotoPelaCamera(imagem, this)) return;
    if (!GravarFoto(m_pessoa.Foto, imagem))
        return void(MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível gravar a foto no cadastro.")));
    MostrarFoto();
}

void TfrmCadPessoa::RemoverFoto() {
    // Empties the photo in memory; the stored one goes when the person is next saved, so leaving
    // without saving keeps it.
    m_pessoa.Foto.clear();
    lbFoto->clear();
    MostrarFoto();
}

bool TfrmCadPessoa::eventFilter(QObject* o, QEvent* e) {
    // Looks at F2 alone and lets every other event reach the base class. Returning true consumes
    // the key, so that neither the field nor the dialog handles the same press again.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        if (o == edCnpj) BuscarCnpj();
        else if (o == edCep) BuscarCep();
        else return QDialog::eventFilter(o, e);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmCadPessoa::BuscarCnpj() {
    // The look-up exists for companies only. A blank kind is turned away here too, with the same
    // message as an individual.
    if (cbTipo->currentText() != kJuridica) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Não é possivel buscar informações de pessoas físicas!"));
        return;
    }
    try {
        // Removes the separators of the mask, so 11.222.333/4444-55 becomes 11222333444455.
        // Letters are kept, since a CNPJ may contain them.
        const QString cnpj = DocumentoDigitado().remove(QRegularExpression(QStringLiteral("[\\s().,/-]")));
        // Bad digits are caught before the remote query. The exception is thrown inside the try,
        // so it is shown by the same handler as a failure of the query itself.
        if (!CnpjValido(cnpj)) throw Excecao(QString::fromUtf8("CNPJ inválido: confira os dígitos."));
        TPessoa p;
        ConsultarCnpj(cnpj, p);
        edRazao->setText(p.razao.toUpper().left(60));
        // A company without a trade name takes its legal name. The cuts at 60, 50, 10 and 35
        // characters here follow the maximum lengths set on the fields.
        edFantasia->setText((p.fantasia.trimmed().isEmpty() ? p.razao : p.fantasia).toUpper().left(50));
        edEndereco->setText(p.logradouro.toUpper().left(50));
        edNumero->setText(p.numero.toUpper().left(10));
        edBairro->setText(p.bairro.toUpper().left(35));
        // The state goes before the city: changing it fires the signal that reloads cbCidade, and
        // the city code found below can only be selected once that state's list is loaded.
        cbUf->setCurrentIndex(std::max(0, int(cbUf->findText(p.uf.toUpper()))));
        edEmail->setText(p.email.toUpper().left(60));
        edCep->setText(QString(p.cep).remove(QRegularExpression(QStringLiteral("[^0-9]"))));
        // The answer brings the city as a name, so its code is looked up by name and state; a code
        // that is not in the list leaves no city selected.
        const int ibge = BuscaCodigoIbge(m_dados.Conexao, p.municipio.toUpper(), p.uf.toUpper());
        cbCidade->setCurrentIndex(cbCidade->findData(ibge));
        const QString cep = edCep->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
        // A complete postal code, eight digits without the hyphen, is looked up as well, and what
        // it returns is applied over the company's address. A shorter one is skipped.
        if (cep.size() == 8) BuscarCep();
        // The registration comes last, so if it throws, the data already written to the fields
        // remains.
        ConsultarInscricao(cnpj, p.uf.toUpper());
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

// The state registration asked of the state's tax authority: a registration
// found fills the IE, the regime and, when enabled, the contributor mark.
void TfrmCadPessoa::ConsultarInscricao(const QString& cnpj, const QString& uf) {
    std::optional<TInscricaoConsultada> achada;
    // The query is an installed function and may be absent; a fixed reason then takes the place of
    // its answer. When present, it fills achada and returns the reason for a failure.
    const QString motivo = ConsultaIEInstalada() ? ConsultaIEInstalada()(cnpj, uf, achada)
                                                 : QString::fromUtf8("a consulta da IE não está instalada neste programa");
    // A registration found wins over any reason returned with it. The regime is overwritten too,
    // and one not in the list becomes blank.
    if (achada) {
        edIe->setText(achada->ie);
        cbRegime->setCurrentIndex(std::max(0, int(cbRegime->findText(achada->regime))));
        // The person is marked as contributor only when the number is present and enabled;
        // otherwise the mark already chosen stays.
        if (!achada->ie.isEmpty() && achada->habilitada) cbIsento->setCurrentIndex(cbIsento->findData(QStringLiteral("0")));
        return;
    }
    // Nothing found and no reason given ends quietly; a warning appears only when there is
    // something to explain.
    if (motivo.isEmpty()) return;
    Avisar(QString::fromUtf8("Inscrição Estadual não consultada"),
           QString::fromUtf8("A Sefaz de %1 não devolveu a Inscrição Estadual deste CNPJ (%2). Os demais dados foram preenchidos.\r\n\r\n"
                             "Se o cliente for contribuinte, preencha a IE à mão. Essa consulta usa o certificado digital da "
                             "empresa: sem ele configurado ela não é feita.")
               .arg(uf, motivo));
}

void TfrmCadPessoa::BuscarCep() {
    const std::optional<TEnderecoPreenchido> e = EnderecoPeloCep(m_dados, ConsultarCep, edCep->text(), false);
    // Focus moves to the address whether or not the search succeeds, so the user can go on typing
    // there. Without a result the fields keep what they had.
    edEndereco->setFocus();
    if (!e) return;
    MostrarEndereco(*e, edEndereco, edBairro, cbUf, cbCidade);
}

QString TfrmCadPessoa::DocumentoDigitado() const {
    const QString t = edCnpj->text();
    // An empty masked field still returns its separators, for example "..-" under the CPF mask.
    // Without a letter or digit the text counts as empty, so bare punctuation is never saved as a
    // document.
    return t.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))) ? t : QString();
}

// Refills the city combo for the state currently shown, so a caller that wants a city selected
// must do it after this call.
void TfrmCadPessoa::CarregarCidades() { EncherCidades(cbCidade, m_dados, cbUf->currentText()); }

void TfrmCadPessoa::CorrigirContribuinte() {
    // CorrigeIE receives the current mark and the registration and returns the mark to use. With
    // no mark selected, the first argument is an empty text.
    const QString novo = CorrigeIE(cbIsento->currentData().toString(), edIe->text());
    const int i = cbIsento->findData(novo);
    // A code the combo does not have is ignored rather than clearing the selection, and an
    // unchanged mark is not set again.
    if (i >= 0 && i != cbIsento->currentIndex()) cbIsento->setCurrentIndex(i);
}

void TfrmCadPessoa::Focar(const QString& campo) {
    // Translates the column name of a refusal into the object name given to the widget by Nomeado,
    // so renaming a widget means changing this table as well. CODMUN and MUNICIPIO both lead to
    // the city combo.
    static const QHash<QString, const char*> campos{
        {"TIPO", "cbTipo"},         {"RAZAO", "edRazao"},   {"CODMUN", "cbCidade"}, {"ENDERECO", "edEndereco"},
        {"NUMERO", "edNumero"},     {"BAIRRO", "edBairro"}, {"MUNICIPIO", "cbCidade"}, {"CEP", "edCep"},
        {"UF", "cbUf"},             {"ISENTO", "cbIsento"}, {"REGIME_TRIBUTARIO", "cbRegime"}, {"IE", "edIe"},
        {"CNPJ", "edCnpj"}};
    if (QWidget* w = findChild<QWidget*>(QLatin1String(campos.value(campo, "")))) w->setFocus();
}

TPessoaCompleta TfrmCadPessoa::PessoaDaTela() const {
    // Starts from the loaded record and not from an empty one, so what has no editable field, such
    // as the code and the photo, survives the save. m_pessoa itself is not changed.
    TPessoaCompleta p = m_pessoa;
    p.Tipo = cbTipo->currentText();
    p.Cnpj = DocumentoDigitado();
    p.Ie = edIe->text();
    p.Isento = cbIsento->currentData().toString();
    p.RegimeTributario = cbRegime->currentText();
    p.Razao = edRazao->text();
    p.Fantasia = edFantasia->text();
    p.Endereco = edEndereco->text();
    p.Numero = edNumero->text();
    p.Complemento = edComplemento->text();
    p.Bairro = edBairro->text();
    p.Uf = cbUf->currentText();
    // With no city selected the item data is invalid and toInt gives 0; the next line leaves the
    // name empty to match.
    p.CodMun = cbCidade->currentData().toInt();
    p.Municipio = cbCidade->currentIndex() >= 0 ? cbCidade->currentText() : QString();
    // The postal code is stored as digits alone: 12345-678 becomes 12345678, and an empty masked
    // field becomes an empty text.
    p.Cep = edCep->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
    p.Fone1 = edFone->text();
    p.Celular1 = edCelular->text();
    p.Email1 = edEmail->text();
    p.Limite = ValorDoCampo(edLimite);
    p.Cliente = ckCliente->isChecked();
    p.Fornecedor = ckFornecedor->isChecked();
    p.Funcionario = ckFuncionario->isChecked();
    p.Administradora = ckAdministradora->isChecked();
    p.Ativo = ckAtivo->isChecked();
    p.Ccf = ckCcf->isChecked();
    p.Obs = edObs->toPlainText();
    p.TabelaPreco = cbTabelaPreco->currentData().toInt();
    p.ProdutorRural = ckProdutorRural->isChecked();
    p.Atendente = ckAtendente->isChecked();
    p.Tecnico = ckTecnico->isChecked();
    p.RetemIss = ckRetemIss->isChecked();
    p.Governamental = ckGovernamental->isChecked();
    p.Comissao = ValorDoCampo(edComissao);
    // The index itself is the stored value, which is why the order of kEntes is fixed.
    p.TipoEnteGov = cbEnteGov->currentIndex();
    p.TipoRecebimento = cbRecebimento->currentText();
    p.Fone2 = edFone2->text();
    p.WhatsApp = edWhatsApp->text();
    p.Email2 = edEmail2->text();
    // An unfilled date reaches the record as an invalid QDate and not as 01/01/1900.
    p.Nascimento = DataDoCampo(edNascimento);
    p.Admissao = DataDoCampo(edAdmissao);
    p.Demissao = DataDoCampo(edDemissao);
    p.EstadoCivil = cbEstadoCivil->currentText();
    p.Sexo = cbSexo->currentText();
    p.Pai = edPai->text();
    p.Mae = edMae->text();
    p.Salario = ValorDoCampo(edSalario);
    for (int i = 0; i < 3; ++i) p.Autorizados[i] = edAutorizado[i]->text();
    return p;
}

bool TfrmCadPessoa::ConferirEGravar(TPessoaCompleta& p) {
    try {
        TRecusa r = ConferirAdicionaisDaPessoa(p);
        // The general check runs only if the additional data passed, so the user sees one refusal
        // at a time. It is also told whether a city is selected, taken from the combo and not from
        // the record.
        if (r.Vazia()) r = ConferirPessoaParaGravar(m_dados, ParaConferir(p, cbCidade->currentIndex() >= 0));
        if (!r.Vazia()) {
            MostrarRecusa(r);
            // The message is shown first and the focus moved afterwards, so that the cursor is in
            // the refused field when the user returns to the form.
            Focar(r.Campo);
            return false;
        }
        GravarPessoa(m_dados, p);
    } catch (std::exception& e) {
        // What was typed stays: the user corrects and saves again.
        LogErro(QStringLiteral("Cadastros"), QStringLiteral("pessoa"), MensagemDaExcecao(e));
        TratarNaAplicacao(this, e);
        return false;
    }
    return true;
}

void TfrmCadPessoa::Gravar() {
    TPessoaCompleta p = PessoaDaTela();
    if (!ConferirEGravar(p)) return;
    // m_pessoa takes the typed values only after a successful write; after a refusal or an
    // exception it still holds the earlier record and the dialog stays open.
    m_pessoa = p;
    accept();
}

void TfrmCadPessoa::Sair() {
    // Discards unsaved fields, including a changed photo, after a confirmation. Contacts and sizes
    // already written by their own buttons are not undone.
    if (Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair da tela?"))) reject();
}

void TfrmCadPessoa::keyPressEvent(QKeyEvent* e) {
    // The shared form handler gets the save and leave actions and sees the key first; the base
    // class receives just the keys it did not handle.
    if (!TeclaDoFormulario(this, e, [this] { Gravar(); }, [this] { Sair(); })) QDialog::keyPressEvent(e);
}
