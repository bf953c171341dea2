#include "registers/telas/FrmCadPessoa.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString kFisica = QString::fromUtf8("FÍSICA");
const QString kJuridica = QString::fromUtf8("JURÍDICA");
const QStringList kUfs{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                       "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
}  // namespace

TfrmCadPessoa::TfrmCadPessoa(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCadPessoa"));
    setWindowTitle(QStringLiteral("Cadastro de Pessoa"));
    setModal(true);
    setFont(FonteDoTexto(12));
    m_pessoa = codigo > 0 ? LerPessoa(dados, codigo) : NovaPessoa(dados);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, windowTitle(),
                                    QString::fromUtf8("Cliente, fornecedor, funcionário ou administradora: os documentos, o "
                                                      "endereço e os papéis da pessoa.")));
    auto* area = new QWidget(this);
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
    cbUf->addItems(kUfs);
    cbCidade = Nomeado(new QComboBox, "cbCidade");
    edCep = Nomeado(new QLineEdit, "edCep");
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
    celula(0, 2, QStringLiteral("CPF / CNPJ"), edCnpj);
    celula(0, 3, QStringLiteral("RG / Inscrição Estadual"), edIe);
    celula(1, 0, QStringLiteral("Nome / Razão social"), edRazao, 2);
    celula(1, 2, QStringLiteral("Apelido / Fantasia"), edFantasia);
    celula(1, 3, QStringLiteral("Tipo de contribuinte"), cbIsento);
    celula(2, 0, QString::fromUtf8("Endereço"), edEndereco, 2);
    celula(2, 2, QString::fromUtf8("Número"), edNumero);
    celula(2, 3, QStringLiteral("Complemento"), edComplemento);
    celula(3, 0, QStringLiteral("Bairro"), edBairro);
    celula(3, 1, QStringLiteral("UF"), cbUf);
    celula(3, 2, QStringLiteral("Cidade"), cbCidade);
    celula(3, 3, QStringLiteral("CEP"), edCep);
    celula(4, 0, QStringLiteral("Fone"), edFone);
    celula(4, 1, QStringLiteral("Celular"), edCelular);
    celula(4, 2, QStringLiteral("E-mail (recebe o XML da NF-e)"), edEmail, 2);
    celula(5, 0, QString::fromUtf8("Regime tributário"), cbRegime);
    celula(5, 1, QString::fromUtf8("Limite de crédito"), edLimite);
    auto* papeis = new QHBoxLayout;
    for (QCheckBox* c : {ckCliente, ckFornecedor, ckFuncionario, ckAdministradora, ckAtivo, ckCcf}) papeis->addWidget(c);
    papeis->addStretch();
    g->addLayout(papeis, 6, 0, 1, 4);
    celula(7, 0, QString::fromUtf8("Observações"), edObs, 4);
    g->setRowStretch(8, 1);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QStringLiteral("Sai sem gravar"), [this] { Sair(); }, fnSair);
    CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Gravar"), QStringLiteral("Grava a pessoa e fecha"), [this] { Gravar(); }, fnGravar);
    caixa->addWidget(barra);
    resize(980, 640);

    const TPessoaCompleta& p = m_pessoa;
    cbTipo->setCurrentIndex(std::max(0, int(cbTipo->findText(p.Tipo))));
    AplicarTipo();
    edCnpj->setText(p.Cnpj);
    edIe->setText(p.Ie);
    cbIsento->setCurrentIndex(cbIsento->findData(p.Isento));
    cbRegime->setCurrentIndex(std::max(0, int(cbRegime->findText(p.RegimeTributario))));
    edRazao->setText(p.Razao);
    edFantasia->setText(p.Fantasia);
    edEndereco->setText(p.Endereco);
    edNumero->setText(p.Numero);
    edComplemento->setText(p.Complemento);
    edBairro->setText(p.Bairro);
    cbUf->setCurrentIndex(std::max(0, int(cbUf->findText(p.Uf))));
    CarregarCidades();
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

    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        AplicarTipo();
        CorrigirContribuinte();
    });
    connect(cbIsento, &QComboBox::activated, this, [this] { CorrigirContribuinte(); });
    connect(edIe, &QLineEdit::editingFinished, this, [this] { CorrigirContribuinte(); });
    connect(cbUf, &QComboBox::currentIndexChanged, this, [this] { CarregarCidades(); });
    // A nickname left blank takes the name.
    connect(edFantasia, &QLineEdit::editingFinished, this, [this] {
        if (edFantasia->text().trimmed().isEmpty()) edFantasia->setText(edRazao->text().trimmed().left(50));
    });
    cbTipo->setFocus();
}

// The CPF or CNPJ is typed through the format of the kind: 11 digits of a CPF,
// or the 14 characters of a CNPJ whose first 12 may be letters.
void TfrmCadPessoa::AplicarTipo() {
    const QString atual = DocumentoDigitado();
    const QString tipo = cbTipo->currentText();
    edCnpj->setInputMask(tipo == kFisica ? QStringLiteral("999.999.999-99;_")
                         : tipo == kJuridica ? QStringLiteral(">NN.NNN.NNN/NNNN-99;_")
                                             : QString());
    edCnpj->setText(atual);
    ckFuncionario->setEnabled(tipo != kJuridica);
}

QString TfrmCadPessoa::DocumentoDigitado() const {
    const QString t = edCnpj->text();
    return t.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))) ? t : QString();
}

void TfrmCadPessoa::CarregarCidades() {
    const int atual = cbCidade->currentData().toInt();
    cbCidade->clear();
    for (const auto& [codigo, nome] : CidadesDoEstado(m_dados, cbUf->currentText())) cbCidade->addItem(nome, codigo);
    cbCidade->setCurrentIndex(cbCidade->findData(atual));
}

void TfrmCadPessoa::CorrigirContribuinte() {
    const QString novo = CorrigeIE(cbIsento->currentData().toString(), edIe->text());
    const int i = cbIsento->findData(novo);
    if (i >= 0 && i != cbIsento->currentIndex()) cbIsento->setCurrentIndex(i);
}

void TfrmCadPessoa::Focar(const QString& campo) {
    static const QHash<QString, const char*> campos{
        {"TIPO", "cbTipo"},         {"RAZAO", "edRazao"},   {"CODMUN", "cbCidade"}, {"ENDERECO", "edEndereco"},
        {"NUMERO", "edNumero"},     {"BAIRRO", "edBairro"}, {"MUNICIPIO", "cbCidade"}, {"CEP", "edCep"},
        {"UF", "cbUf"},             {"ISENTO", "cbIsento"}, {"REGIME_TRIBUTARIO", "cbRegime"}, {"IE", "edIe"},
        {"CNPJ", "edCnpj"}};
    if (QWidget* w = findChild<QWidget*>(QLatin1String(campos.value(campo, "")))) w->setFocus();
}

void TfrmCadPessoa::Gravar() {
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
    p.CodMun = cbCidade->currentData().toInt();
    p.Municipio = cbCidade->currentIndex() >= 0 ? cbCidade->currentText() : QString();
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
    try {
        const TRecusa r = ConferirPessoaParaGravar(m_dados, ParaConferir(p, cbCidade->currentIndex() >= 0));
        if (!r.Vazia()) {
            MostrarRecusa(r);
            Focar(r.Campo);
            return;
        }
        GravarPessoa(m_dados, p);
    } catch (std::exception& e) {
        // What was typed stays: the user corrects and saves again.
        LogErro(QStringLiteral("Cadastros"), QStringLiteral("pessoa"), MensagemDaExcecao(e));
        TratarNaAplicacao(this, e);
        return;
    }
    m_pessoa = p;
    accept();
}

void TfrmCadPessoa::Sair() {
    if (Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair da tela?"))) reject();
}

void TfrmCadPessoa::keyPressEvent(QKeyEvent* e) {
    if (!TeclaDoFormulario(this, e, [this] { Gravar(); }, [this] { Sair(); })) QDialog::keyPressEvent(e);
}
