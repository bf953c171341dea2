/*
 * Builds the list-and-form windows for service takers, vehicles, and senders or recipients on top
 * of TFrmListaCadastro. Each constructor creates and places its widgets and ends by calling
 * Listar. Preencher moves a stored or new record into the widgets, and Salvar gathers them again,
 * runs the register's check and either saves or returns a refusal naming a field, which Focar
 * turns into the widget to focus. F2 on the document or postal code of a taker or party goes
 * through an event filter to look-up helpers shared by both forms, and what they fill in is stored
 * only by a later Salvar. In every path the state is set before the city, because the city list
 * depends on it.
 */
#include "fiscal/transport/telas/FrmCadastrosTransporte.h"

#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "registers/CadastroRapido.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {
// These words are the combo items, the values saved as the person type and the texts compared in
// the code. A changed spelling would stop stored rows from matching: a taker would fall back to
// JURÍDICA and a party to the blank item.
const QString kFisica = QStringLiteral("FÍSICA");
const QString kJuridica = QStringLiteral("JURÍDICA");

// The limit holds for text set by code as well as for typing, since QLineEdit cuts whatever
// exceeds its maximum length.
QLineEdit* Texto(const char* nome, int maximo) {
    auto* e = Nomeado(new QLineEdit, nome);
    e->setMaxLength(maximo);
    EmMaiusculas(e);
    return e;
}
// The empty first item stands for no state, and MostrarUf relies on it being at index 0.
QComboBox* Ufs() {
    auto* c = Nomeado(new QComboBox, "cbUf");
    c->addItem(QString());
    c->addItems(UfsDoBrasil());
    return c;
}
// findText gives -1 for an unknown state, and the max turns that into the blank item at 0. For
// example " sp " selects SP, while "XX" selects the blank.
void MostrarUf(QComboBox* uf, const QString& valor) { uf->setCurrentIndex(std::max(0, int(uf->findText(valor.trimmed().toUpper())))); }
// The index is -1 when a search for the stored city found nothing, and the name is then empty.
QString CidadeEscolhida(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentText() : QString(); }
// A masked box reads "..-" when nothing was typed: that is no document.
QString Documento(const QLineEdit* e) {
    // One letter or digit is enough to count as typed. A half-filled CPF such as "12..-" is
    // therefore returned as it stands, punctuation included, while "..-" gives an empty string.
    const QString t = e->text().trimmed();
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); }) ? t : QString();
}
// The rule's refusal as the form shows it: a missing field is "Falta preencher";
// an invalid document or registration is an error with the validator's text.
TRecusa Recusa(const TRecusaCadastro& r) {
    // The choice rests on how the rule's message begins, so rewording a message in the rules can
    // change how it is shown. "Digite o CEP" would be a missing-field notice, while "Informe a UF"
    // would come out as an error.
    if (r.mensagem.startsWith(QStringLiteral("Digite")) || r.mensagem.startsWith(QStringLiteral("Informe a Razão")) ||
        r.mensagem.startsWith(QStringLiteral("Informe a Fantasia")))
        return TRecusa::Aviso(QStringLiteral("Falta preencher"), r.mensagem, r.campo);
    // DeErro receives only the message, so the field is added afterwards; without it Focar could
    // not find the widget at fault.
    TRecusa e = TRecusa::DeErro(r.mensagem);
    e.Campo = r.campo;
    return e;
}
// The address fields a look-up fills (`fantasia` only on the taker).
struct TCamposEndereco {
    // Callers fill this struct by position, in the order declared here. Swapping two members of
    // the same type would still compile and would put, say, the street in the number box.
    QComboBox* pessoa;
    QLineEdit *cnpj, *nome, *fantasia, *endereco, *numero, *bairro, *cep;
    QComboBox *uf, *cidade;
};

// Works only when the person type is JURÍDICA; a blank type is turned away like FÍSICA. A look-up
// that throws does so before any box is touched, so the form keeps what was typed, and the error
// is shown instead of leaving the key handler.
void PreencherPeloCnpj(QWidget* tela, TDados& dados, const TCamposEndereco& c, const TBuscasDeEndereco& buscas) {
    if (c.pessoa->currentText() != kJuridica)
        return void(Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Não é possivel buscar informações de pessoas físicas!")));
    try {
        QString cnpj = Documento(c.cnpj);
        // The look-up gets the bare characters: "12.345.678/0001-90" becomes "12345678000190".
        // Letters are kept, since a CNPJ may contain them.
        for (QChar ch : {'(', ')', ',', '-', '.', '/', ' '}) cnpj.remove(ch);
        TPessoa p;
        p.Clear();
        buscas.ConsultarCnpj(cnpj, p);
        // The cuts in this block (50, 50, 50, 10 and 35) equal the maximum lengths the forms give
        // the same boxes, so a limit changed in one place has to change in the other.
        c.nome->setText(p.razao.toUpper().left(50));
        if (c.fantasia) c.fantasia->setText(p.fantasia.toUpper().left(50));
        c.endereco->setText(p.logradouro.toUpper().left(50));
        c.numero->setText(p.numero.toUpper().left(10));
        c.bairro->setText(p.bairro.toUpper().left(35));
        // The state goes first because its change signal refills the city list; a city selected
        // earlier would be lost.
        MostrarUf(c.uf, p.uf);
        // Digits alone suit both forms: "01310-100" becomes "01310100", which fits the taker's
        // nine characters and which the party form's mask shows as "01.310-100".
        c.cep->setText(QString(p.cep).remove(QRegularExpression(QStringLiteral("[^0-9]"))));
        // The city is found by its code, not its name. When the code is not in the list, findData
        // returns -1 and no city stays selected.
        c.cidade->setCurrentIndex(c.cidade->findData(BuscaCodigoIbge(dados.Conexao, p.municipio.toUpper(), p.uf.toUpper())));
    } catch (std::exception& e) {
        TratarNaAplicacao(tela, e);
    }
}

// When no address comes back the form is left alone. Otherwise street, district, state and city
// are shown, and the number stays as typed because a postal code does not determine it.
void PreencherPeloCep(TDados& dados, const TCamposEndereco& c, const TBuscasDeEndereco& buscas) {
    const auto e = EnderecoPeloCep(dados, buscas.ConsultarCep, Documento(c.cep), true);
    if (e) MostrarEndereco(*e, c.endereco, c.bairro, c.uf, c.cidade);
}

// The event type is tested before the cast, because only a key event may be read as a QKeyEvent.
// The release of F2 does not match, so one press makes one look-up.
bool F2Em(QObject* o, QEvent* e, QObject* campo) {
    return o == campo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2;
}

// A name missing from the map, or one mapped to a null widget, falls back to `primeiro`, which
// must therefore not be null.
void FocarPeloCampo(const QHash<QString, QWidget*>& campos, const QString& campo, QWidget* primeiro) {
    QWidget* w = campos.value(campo, primeiro);
    (w ? w : primeiro)->setFocus();
}
}  // namespace

// Both defaults are ordinary replaceable functions, read at the moment of each look-up, so a
// caller can swap them after the form is built. The installation's service is likewise fetched per
// call and not when the form opens.
TBuscasDeEndereco::TBuscasDeEndereco() {
    ConsultarCnpj = [](const QString& cnpj, TPessoa& p) { BuscaCNPJ(cnpj, p); };
    ConsultarCep = [](const QString& cep) { return ConsultaCadastroDaInstalacao()->BuscaCEP(cep); };
}

// ---------------------------------------------------------------- takers

TfrmTomador::TfrmTomador(TDados& dados, const QString& chave, QWidget* dono)
    : TFrmListaCadastro(dados, chave, QStringLiteral("frmTomador"), QString::fromUtf8("Tomadores de Serviço"),
                        QString::fromUtf8("Quem contrata o transporte do CT-e OS: localize, cadastre e altere."),
                        {{QStringLiteral("CODIGO"), QString::fromUtf8("Código"), 100, true, true},
                         {QStringLiteral("RAZAO"), QStringLiteral("Tomador"), 0, true, false}},
                        dono) {
    lbCodigo = Nomeado(new QLabel, "lbCodigo");
    cbTipo = Nomeado(new QComboBox, "cbTipo");
    // The order matters: Preencher selects JURÍDICA as index 0 and FÍSICA as index 1.
    cbTipo->addItems({kJuridica, kFisica});
    edCnpj = Texto("edCnpj", 20);
    edIe = Texto("edIe", 20);
    edRazao = Texto("edRazao", 50);
    edFantasia = Texto("edFantasia", 50);
    edCep = Texto("edCep", 9);
    edEndereco = Texto("edEndereco", 50);
    edNumero = Texto("edNumero", 10);
    edBairro = Texto("edBairro", 35);
    cbUf = Ufs();
    cbCidade = Nomeado(new QComboBox, "cbCidade");
    // Refilling drops the selected city, so code that sets both must choose the state first.
    connect(cbUf, &QComboBox::currentIndexChanged, this, [this] { EncherCidades(cbCidade, m_dados, cbUf->currentText()); });
    PorCampo(0, 0, QString::fromUtf8("Código"), lbCodigo);
    PorCampo(0, 1, QStringLiteral("Tipo"), cbTipo);
    PorCampo(0, 2, QStringLiteral("CPF/CNPJ (F2 busca)"), edCnpj);
    PorCampo(0, 3, QStringLiteral("IE/RG"), edIe);
    PorCampo(1, 0, QString::fromUtf8("Razão Social"), edRazao, 2);
    PorCampo(1, 2, QStringLiteral("Fantasia"), edFantasia, 2);
    PorCampo(2, 0, QStringLiteral("CEP (F2 busca)"), edCep);
    PorCampo(2, 1, QString::fromUtf8("Endereço"), edEndereco, 2);
    PorCampo(2, 3, QString::fromUtf8("Número"), edNumero);
    PorCampo(3, 0, QStringLiteral("Bairro"), edBairro);
    PorCampo(3, 1, QStringLiteral("UF"), cbUf);
    PorCampo(3, 2, QString::fromUtf8("Município"), cbCidade, 2);
    // Only these two boxes are watched; F2 pressed elsewhere takes its usual course through the
    // window.
    edCnpj->installEventFilter(this);
    edCep->installEventFilter(this);
    PerguntarAoSair(QString::fromUtf8("Tem Certeza de que deseja sair do cadastro de Tomador?"));
    // Called here and not left to the base constructor, where a virtual call could not yet reach
    // this class's PrepararLista.
    Listar();
}

void TfrmTomador::PrepararLista(TConsulta& q, const TFiltroCadastro& f) { PrepararListaTomadores(q, f); }

// A code above zero reads that taker, and anything else starts a new one for the current company.
// The whole record is kept in m_tomador, so Salvar can carry along values that have no box on the
// form.
bool TfrmTomador::Preencher(int codigo) {
    m_tomador = codigo > 0 ? LerTomador(m_dados.Conexao, codigo) : NovoTomador(m_dados.Conexao, m_dados.idEmpresa);
    lbCodigo->setText(codigo > 0 ? QString::number(codigo) : QString::fromUtf8("—"));
    // Whatever is not FÍSICA, a blank type included, is shown as JURÍDICA.
    cbTipo->setCurrentIndex(m_tomador.Tipo.trimmed().toUpper() == kFisica ? 1 : 0);
    edCnpj->setText(m_tomador.CNPJ);
    edIe->setText(m_tomador.IE);
    edRazao->setText(m_tomador.Razao);
    edFantasia->setText(m_tomador.Fantasia);
    edCep->setText(m_tomador.CEP);
    edEndereco->setText(m_tomador.Endereco);
    edNumero->setText(m_tomador.Numero);
    edBairro->setText(m_tomador.Bairro);
    MostrarUf(cbUf, m_tomador.UF);
    // The combo signals only a real change, so opening a record with the state already shown would
    // not fill the list. This explicit call covers that case and has to come before the city is
    // searched.
    EncherCidades(cbCidade, m_dados, cbUf->currentText());
    cbCidade->setCurrentIndex(cbCidade->findData(m_tomador.CodMun));
    return true;
}

// Works on a copy, so a refusal leaves m_tomador and `codigo` as they were. The check runs before
// the save, and an empty TRecusa means the record was stored and `codigo` holds the code
// GravarTomador returned.
TRecusa TfrmTomador::Salvar(int& codigo) {
    TTomadorCadastro t = m_tomador;
    t.Tipo = cbTipo->currentText();
    t.CNPJ = edCnpj->text();
    t.IE = edIe->text();
    t.Razao = edRazao->text();
    t.Fantasia = edFantasia->text();
    t.CEP = edCep->text();
    t.Endereco = edEndereco->text();
    t.Numero = edNumero->text();
    t.Bairro = edBairro->text();
    t.UF = cbUf->currentText();
    // Code and name are both taken from the same selected item, so the two saved values agree.
    t.CodMun = CodigoEscolhido(cbCidade);
    t.Municipio = CidadeEscolhida(cbCidade);
    if (const auto r = ConferirTomador(t)) return Recusa(*r);
    codigo = GravarTomador(m_dados.Conexao, t, m_dados.idEmpresa);
    return {};
}

void TfrmTomador::Focar(const QString& campo) {
    // The keys are the field names the check puts in its refusal; a name not listed here sends the
    // focus to the type.
    FocarPeloCampo({{"RAZAO", edRazao}, {"FANTASIA", edFantasia}, {"CNPJ", edCnpj}, {"IE", edIe}, {"CEP", edCep},
                    {"ENDERECO", edEndereco}, {"NUMERO", edNumero}, {"BAIRRO", edBairro}, {"UF", cbUf}, {"MUNICIPIO", cbCidade},
                    {"TIPO", cbTipo}},
                   campo, cbTipo);
}

void TfrmTomador::Imprimir() { ImprimirLista(QString::fromUtf8("Tomadores de Serviço")); }

void TfrmTomador::BuscarCnpj() {
    PreencherPeloCnpj(this, m_dados, {cbTipo, edCnpj, edRazao, edFantasia, edEndereco, edNumero, edBairro, edCep, cbUf, cbCidade}, Buscas);
}

void TfrmTomador::BuscarCep() {
    PreencherPeloCep(m_dados, {cbTipo, edCnpj, edRazao, edFantasia, edEndereco, edNumero, edBairro, edCep, cbUf, cbCidade}, Buscas);
}

bool TfrmTomador::eventFilter(QObject* o, QEvent* e) {
    // The comma runs the look-up and then returns true, which stops the event, so neither the box
    // nor the window behind it handles the same F2.
    if (F2Em(o, e, edCnpj)) return BuscarCnpj(), true;
    if (F2Em(o, e, edCep)) return BuscarCep(), true;
    return TFrmListaCadastro::eventFilter(o, e);
}

// ---------------------------------------------------------------- vehicles

TfrmVeiculos::TfrmVeiculos(TDados& dados, const QString& chave, QWidget* dono)
    : TFrmListaCadastro(dados, chave, QStringLiteral("frmVeiculos"), QString::fromUtf8("Veículos"),
                        QString::fromUtf8("Os cavalos (tratores) que os CT-e e MDF-e levam: localize, cadastre e altere."),
                        {{QStringLiteral("PLACA"), QStringLiteral("Placa"), 110, true, false},
                         {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição"), 0, true, false},
                         {QStringLiteral("RENAVAM"), QStringLiteral("RENAVAM"), 180, true, false},
                         {QStringLiteral("RNTC"), QStringLiteral("RNTC"), 120, true, false}},
                        dono) {
    // Whoever opens the vehicles (the menu item's right, or a document editor) may add and alter them.
    m_direitos.Incluir = m_direitos.Editar = true;
    // The rights are changed after the base window was built, so its two buttons are shown by
    // hand.
    btNovo->setVisible(true);
    btAlterar->setVisible(true);
    edPlaca = Texto("edPlaca", 8);
    edDescricao = Texto("edDescricao", 30);
    edRenavam = Texto("edRenavam", 20);
    edRntc = Texto("edRntc", 8);
    edTara = Nomeado(new QLineEdit, "edTara");
    edPeso = Nomeado(new QLineEdit, "edPeso");
    AceitarSoValor(edTara);
    AceitarSoValor(edPeso);
    cbUf = Ufs();
    cbCidade = Nomeado(new QComboBox, "cbCidade");
    connect(cbUf, &QComboBox::currentIndexChanged, this, [this] { EncherCidades(cbCidade, m_dados, cbUf->currentText()); });
    cbTipo = Nomeado(new QComboBox, "cbTipoVeiculo");
    cbCarroceria = Nomeado(new QComboBox, "cbCarroceria");
    // The flag picks which list TiposDeVeiculo returns: false for the vehicle type, true for the
    // body. Both start with a blank item of code 0, which lets the field stay unchosen.
    for (auto [lista, carroceria] : {std::pair{cbTipo, false}, std::pair{cbCarroceria, true}}) {
        lista->addItem(QString(), 0);
        for (const auto& [codigo, descricao] : TiposDeVeiculo(dados.Conexao, carroceria)) lista->addItem(descricao, codigo);
    }
    ckAtivo = Nomeado(new QCheckBox(QStringLiteral("Ativo")), "ckAtivo");
    PorCampo(0, 0, QStringLiteral("Placa"), edPlaca);
    PorCampo(0, 1, QString::fromUtf8("Descrição"), edDescricao, 2);
    PorCampo(0, 3, QString(), ckAtivo);
    PorCampo(1, 0, QStringLiteral("UF"), cbUf);
    PorCampo(1, 1, QString::fromUtf8("Município"), cbCidade, 2);
    PorCampo(1, 3, QStringLiteral("RNTC"), edRntc);
    PorCampo(2, 0, QStringLiteral("RENAVAM"), edRenavam);
    PorCampo(2, 1, QStringLiteral("Tipo"), cbTipo);
    PorCampo(2, 2, QStringLiteral("Carroceria"), cbCarroceria);
    PorCampo(3, 0, QStringLiteral("Tara (kg)"), edTara);
    PorCampo(3, 1, QStringLiteral("Capacidade (kg)"), edPeso);
    PerguntarAoSair(QString::fromUtf8("Tem Certeza de que deseja sair do cadastro de Veículos?"));
    Listar();
}

void TfrmVeiculos::PrepararLista(TConsulta& q, const TFiltroCadastro& f) { PrepararListaVeiculos(q, f); }

// The numeric code is ignored because a vehicle is identified by its plate. PreenchendoNovo tells
// a new vehicle from an existing one, and the answer is kept in m_novo for Salvar and Focar.
bool TfrmVeiculos::Preencher(int) {
    m_novo = PreenchendoNovo();
    TVeiculoCadastro v;
    if (!m_novo) {
        const QModelIndex i = grade->currentIndex();
        // With no current row there is no plate to read, and false reports that the form was not
        // filled.
        if (!i.isValid()) return false;
        // Column 0 is the plate because PLACA comes first in the column list given to the base
        // constructor; reordering those columns would break this read.
        v = LerVeiculo(m_dados.Conexao, Modelo()->Valor(i.row(), 0).toString());
    }
    edPlaca->setText(v.Placa);
    edPlaca->setReadOnly(!m_novo);  // the plate is the row's key
    edDescricao->setText(v.Descricao);
    edRenavam->setText(v.Renavam);
    edRntc->setText(v.Rntc);
    edTara->setText(v.Tara);
    edPeso->setText(v.Peso);
    MostrarUf(cbUf, v.UF);
    EncherCidades(cbCidade, m_dados, cbUf->currentText());
    // The vehicle stores its city as a name and not a code, so the match is by exact text, and a
    // name missing from the state's list leaves no city selected.
    cbCidade->setCurrentIndex(cbCidade->findText(v.Municipio));
    EscolherCodigo(cbTipo, v.Tipo);
    EscolherCodigo(cbCarroceria, v.Carroceria);
    ckAtivo->setChecked(v.Ativo);
    return true;
}

// Unlike the other registers, this one builds a fresh record from the widgets alone. A field added
// to the vehicle record therefore needs a widget or a copy here, or it would be saved with its
// default.
TRecusa TfrmVeiculos::Salvar(int& codigo) {
    TVeiculoCadastro v;
    v.Placa = edPlaca->text();
    v.Descricao = edDescricao->text();
    v.Renavam = edRenavam->text();
    v.Rntc = edRntc->text();
    v.Tara = edTara->text();
    v.Peso = edPeso->text();
    v.UF = cbUf->currentText();
    v.Municipio = CidadeEscolhida(cbCidade);
    v.Tipo = CodigoEscolhido(cbTipo);
    v.Carroceria = CodigoEscolhido(cbCarroceria);
    v.Ativo = ckAtivo->isChecked();
    if (const auto r = ConferirVeiculo(v)) return Recusa(*r);
    try {
        // m_novo, set when the form was filled, tells the save whether to add the plate or alter
        // the existing row.
        GravarVeiculo(m_dados.Conexao, v, m_novo);
    } catch (const Excecao& e) {
        // A plate already registered: the form stays with what was typed.
        TRecusa r = TRecusa::DeErro(MensagemDaExcecao(e));
        r.Campo = QStringLiteral("PLACA");
        return r;
    }
    // There is no numeric code to hand back, since the plate is the key.
    codigo = 0;
    return {};
}

void TfrmVeiculos::Focar(const QString& campo) {
    // The fallback avoids the plate when altering, because the box is read-only then, and goes to
    // the description instead.
    FocarPeloCampo({{"PLACA", edPlaca}, {"DESCRICAO", edDescricao}, {"RENAVAM", edRenavam}, {"RNTC", edRntc}, {"UF", cbUf},
                    {"MUNICIPIO", cbCidade}, {"TARA", edTara}, {"PESO", edPeso}},
                   campo, m_novo ? edPlaca : edDescricao);
}

void TfrmVeiculos::Imprimir() { ImprimirLista(QString::fromUtf8("Veículos")); }

// ---------------------------------------------------------------- senders and recipients

TfrmParteCTe::TfrmParteCTe(TDados& dados, const QString& chave, bool remetente, QWidget* dono)
    : TFrmListaCadastro(dados, chave, remetente ? QStringLiteral("frmRemetente") : QStringLiteral("frmDestinatario"),
                        remetente ? QStringLiteral("Remetentes") : QString::fromUtf8("Destinatários"),
                        remetente ? QString::fromUtf8("Quem envia a carga dos CT-e da empresa: localize, cadastre e altere.")
                                  : QString::fromUtf8("Quem recebe a carga dos CT-e e MDF-e da empresa: localize, cadastre e altere."),
                        {{QStringLiteral("CODIGO"), QString::fromUtf8("Código"), 100, true, true},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 0, true, false}},
                        dono),
      m_remetente(remetente) {
    btImprimir->hide();
    DefinirTeclaDeImprimir(-1, btImprimir->Caption());  // F4 does nothing here
    lbCodigo = Nomeado(new QLabel, "lbCodigo");
    cbPessoa = Nomeado(new QComboBox, "cbPessoa");
    // The blank first item means no person type yet, and with it the document box has no mask.
    cbPessoa->addItems({QString(), kFisica, kJuridica});
    connect(cbPessoa, &QComboBox::currentIndexChanged, this, [this] { AplicarPessoa(); });
    edCnpj = Texto("edCnpj", 20);
    edIe = Texto("edIe", 20);
    edNome = Texto("edNome", 50);
    edCep = Texto("edCep", 10);
    // With this mask an untouched box reads ".-" and not an empty string, which is why Salvar and
    // the look-up read it through Documento.
    edCep->setInputMask(QStringLiteral("99.999-999;_"));
    edEndereco = Texto("edEndereco", 50);
    edNumero = Texto("edNumero", 10);
    edBairro = Texto("edBairro", 35);
    cbUf = Ufs();
    cbCidade = Nomeado(new QComboBox, "cbCidade");
    connect(cbUf, &QComboBox::currentIndexChanged, this, [this] { EncherCidades(cbCidade, m_dados, cbUf->currentText()); });
    PorCampo(0, 0, QString::fromUtf8("Código"), lbCodigo);
    PorCampo(0, 1, QStringLiteral("Pessoa"), cbPessoa);
    PorCampo(0, 2, QStringLiteral("CPF/CNPJ (F2 busca)"), edCnpj);
    PorCampo(0, 3, QStringLiteral("IE/RG"), edIe);
    PorCampo(1, 0, QString::fromUtf8("Nome / Proprietário"), edNome, 3);
    // For recipients ckContribuinte stays null, so Preencher and Salvar test the pointer before
    // using it.
    if (remetente) {
        ckContribuinte = Nomeado(new QCheckBox(QStringLiteral("Contribuinte do ICMS")), "ckContribuinte");
        PorCampo(1, 3, QString(), ckContribuinte);
    }
    PorCampo(2, 0, QStringLiteral("CEP (F2 busca)"), edCep);
    PorCampo(2, 1, QString::fromUtf8("Endereço"), edEndereco, 2);
    PorCampo(2, 3, QString::fromUtf8("Número"), edNumero);
    PorCampo(3, 0, QStringLiteral("Bairro"), edBairro);
    PorCampo(3, 1, QStringLiteral("UF"), cbUf);
    PorCampo(3, 2, QString::fromUtf8("Município"), cbCidade, 2);
    edCnpj->installEventFilter(this);
    edCep->installEventFilter(this);
    PerguntarAoSair(remetente ? QString::fromUtf8("Tem Certeza de que deseja sair do cadastro de Remetente?")
                              : QString::fromUtf8("Tem Certeza de que deseja sair do cadastro de Destinatário?"));
    // By now m_remetente is set, and PrepararLista needs it to pick the register to list.
    Listar();
}

// The CPF or the CNPJ (whose first 12 may be letters) is typed through the person type's format.
void TfrmParteCTe::AplicarPessoa() {
    // The text is taken out before the mask changes, because QLineEdit reformats or drops its
    // content at that point, and it is put back through the new format. With FÍSICA, 11122233344
    // is shown as 111.222.333-44.
    const QString atual = Documento(edCnpj);
    const QString tipo = cbPessoa->currentText();
    edCnpj->setInputMask(tipo == kFisica ? QStringLiteral("999.999.999-99;_")
                         : tipo == kJuridica ? QStringLiteral(">NN.NNN.NNN/NNNN-99;_")
                                             : QString());
    edCnpj->setText(atual);
}

// The same m_remetente goes to listing, reading, checking and saving. Senders and recipients are
// separate registers, so a code used with the opposite flag would point to another party.
void TfrmParteCTe::PrepararLista(TConsulta& q, const TFiltroCadastro& f) { PrepararListaPartes(q, f, m_remetente, m_dados.idEmpresa); }

bool TfrmParteCTe::Preencher(int codigo) {
    // Without a code above zero the form starts from a default record and nothing is read.
    m_parte = codigo > 0 ? LerParte(m_dados.Conexao, codigo, m_remetente) : TParteCadastro();
    lbCodigo->setText(codigo > 0 ? QString::number(codigo) : QString::fromUtf8("—"));
    cbPessoa->setCurrentIndex(std::max(0, int(cbPessoa->findText(m_parte.Pessoa.toUpper()))));
    // Needed even though the combo's signal does the same, since no signal comes when the type is
    // unchanged. It has to precede the document, which is then formatted by the right mask and
    // replaces the one left from the previous record.
    AplicarPessoa();
    edCnpj->setText(m_parte.CNPJ);
    edIe->setText(m_parte.IE);
    edNome->setText(m_parte.Nome);
    edCep->setText(m_parte.CEP);
    edEndereco->setText(m_parte.Endereco);
    edNumero->setText(m_parte.Numero);
    edBairro->setText(m_parte.Bairro);
    MostrarUf(cbUf, m_parte.UF);
    EncherCidades(cbCidade, m_dados, cbUf->currentText());
    cbCidade->setCurrentIndex(cbCidade->findData(m_parte.IdCidade));
    // Only "S" ticks the box; an empty value counts as not a contributor.
    if (ckContribuinte) ckContribuinte->setChecked(m_parte.Contribuinte == QLatin1String("S"));
    return true;
}

TRecusa TfrmParteCTe::Salvar(int& codigo) {
    // Starts from the record that was read, so what the form does not show is kept. For a
    // recipient that includes Contribuinte, which has no box.
    TParteCadastro p = m_parte;
    p.Pessoa = cbPessoa->currentText();
    // Read through Documento so that an untouched mask is saved as empty and not as its
    // punctuation.
    p.CNPJ = Documento(edCnpj);
    p.IE = edIe->text();
    p.Nome = edNome->text();
    p.CEP = Documento(edCep);
    p.Endereco = edEndereco->text();
    p.Numero = edNumero->text();
    p.Bairro = edBairro->text();
    p.UF = cbUf->currentText();
    p.IdCidade = CodigoEscolhido(cbCidade);
    p.Cidade = CidadeEscolhida(cbCidade);
    if (ckContribuinte) p.Contribuinte = ckContribuinte->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (const auto r = ConferirParte(p, m_remetente)) return Recusa(*r);
    codigo = GravarParte(m_dados.Conexao, p, m_remetente, m_dados.idEmpresa, m_dados.idUsuario);
    return {};
}

void TfrmParteCTe::BuscarCnpj() {
    // The null stands in the trade name's position, as this form has no such box, and the look-up
    // skips it. Leaving it out would shift every later widget by one.
    PreencherPeloCnpj(this, m_dados, {cbPessoa, edCnpj, edNome, nullptr, edEndereco, edNumero, edBairro, edCep, cbUf, cbCidade}, Buscas);
}

void TfrmParteCTe::BuscarCep() {
    PreencherPeloCep(m_dados, {cbPessoa, edCnpj, edNome, nullptr, edEndereco, edNumero, edBairro, edCep, cbUf, cbCidade}, Buscas);
}

bool TfrmParteCTe::eventFilter(QObject* o, QEvent* e) {
    if (F2Em(o, e, edCnpj)) return BuscarCnpj(), true;
    if (F2Em(o, e, edCep)) return BuscarCep(), true;
    return TFrmListaCadastro::eventFilter(o, e);
}

void TfrmParteCTe::Focar(const QString& campo) {
    // The city's key is ID_CIDADE here, while takers and vehicles use MUNICIPIO; each map follows
    // the names of its own register's check.
    FocarPeloCampo({{"PESSOA", cbPessoa}, {"CNPJ", edCnpj}, {"IE", edIe}, {"NOME", edNome}, {"CEP", edCep},
                    {"ENDERECO", edEndereco}, {"NUMERO", edNumero}, {"BAIRRO", edBairro}, {"UF", cbUf}, {"ID_CIDADE", cbCidade}},
                   campo, cbPessoa);
}
