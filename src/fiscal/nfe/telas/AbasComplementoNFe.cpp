/*
 * Adds the carrier, volumes, additional texts, reference and contingency pages to the editor's tab
 * widget and keeps them in step with the note's stored data. Mostrar loads the note into m_valores
 * and then onto the screen; LerDaTela goes the other way, and Gravar writes the result. Most
 * fields save as soon as the user leaves them, through GravarSeExiste, which stores the whole set
 * and not just that field. m_mostrando is raised while code fills the widgets, so that filling
 * them does not save. The note's number is asked of a callback each time, and zero or less means
 * there is no stored note yet.
 */
#include "fiscal/nfe/telas/AbasComplementoNFe.h"

#include "core/data/Dados.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "registers/telas/FrmTransportadora.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QStringList kUFs{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                       "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// A grey, word-wrapped help text, used at the foot of the pages.
QLabel* Explicacao(const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #6C757D;"));
    return l;
}

// Adds a page to the tab widget and gives back two things: the page, to be the parent of its
// fields, and through `grade` the grid in which to place them. An empty explanation adds no label,
// and the stretch at the end keeps the fields at the top.
QWidget* Pagina(QTabWidget* abas, const QString& titulo, QGridLayout*& grade, const QString& explicacao) {
    auto* p = new QWidget(abas);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(12, 6, 12, 6);
    grade = new QGridLayout;
    grade->setHorizontalSpacing(10);
    v->addLayout(grade);
    if (!explicacao.isEmpty()) v->addWidget(Explicacao(explicacao, p));
    v->addStretch(1);
    abas->addTab(p, titulo);
    return p;
}

// Reads a weight typed with a comma or a dot: "1.250,5" becomes 1250.5 and "12.5" stays 12.5. An
// empty box is a default Decimal, while text that cannot be read becomes -1.
Decimal LerPeso(const QLineEdit* e) {
    QString t = e->text().trimmed();
    if (t.isEmpty()) return Decimal();
    if (t.contains(',')) t.remove('.').replace(',', '.');
    const auto v = Decimal::Ler(t);
    // An unreadable weight is refused by the rules instead of becoming 0.
    return v ? *v : Decimal(-1, 0);
}
// A zero weight is shown as an empty box, which LerPeso takes back as no weight. Others get three
// decimals and a comma, so 12.5 appears as 12,500 and reads back as the same value.
QString Peso(const Decimal& v) { return v.EhZero() ? QString() : v.ComEscala(3).ParaTexto().replace('.', ','); }

// Connects any widget that has editingFinished, here line edits and spin boxes. `dono` is the
// connection's context object, so the connection ends when it is destroyed.
template <class W, class F>
void AoSair(W* w, QObject* dono, F f) {
    QObject::connect(w, &W::editingFinished, dono, f);
}
} // namespace

// Being a child of the tab widget, this object is destroyed with it. The pages appear in the order
// of the three calls below, and nothing is loaded here: the stored values arrive with Mostrar.
TAbasComplementoNFe::TAbasComplementoNFe(TDados& dados, QTabWidget* abas, std::function<int()> nota)
    : QObject(abas), d(dados), m_nota(std::move(nota)) {
    MontarTransportadora(abas);
    MontarVolumes(abas);
    MontarTextos(abas);
}

void TAbasComplementoNFe::MontarTransportadora(QTabWidget* abas) {
    QGridLayout* g = nullptr;
    QWidget* p = Pagina(abas, QStringLiteral("Transportadora"), g,
                        QStringLiteral("Frete por conta do EMITENTE (CIF) ou do DESTINATÁRIO (FOB) muda o grupo de transporte "
                                       "do XML. SEM FRETE (modalidade 9) é o que se usa quando não há transporte na operação."));
    edCodTransp = Nomeado(new QLineEdit(p), "edCodTransp");
    edCodTransp->setMaximumWidth(90);
    edCodTransp->setValidator(new QIntValidator(0, 999999999, edCodTransp));
    cbTransportadora = Nomeado(new QComboBox(p), "cbTransportadora");
    cbTransportadora->setMinimumWidth(300);
    cbFrete = Nomeado(new QComboBox(p), "cbFrete");
    // The item's data is the freight code, which is what LerDaTela stores; the text is only for
    // display.
    for (const TOpcaoFrete& o : OpcoesDeFrete()) cbFrete->addItem(o.texto, o.codigo);
    edPlaca = Nomeado(new QLineEdit(p), "edPlaca");
    edPlaca->setMaxLength(7);
    cbUfPlaca = Nomeado(new QComboBox(p), "cbUfPlaca");
    cbUfPlaca->addItem(QString());
    cbUfPlaca->addItems(kUFs);
    edRntc = Nomeado(new QLineEdit(p), "edRntc");
    edRntc->setMaxLength(8);
    CampoNaGrade(g, 0, 0, QStringLiteral("Código"), edCodTransp);
    CampoNaGrade(g, 0, 1, QStringLiteral("Transportadora"), cbTransportadora, 2);
    CampoNaGrade(g, 0, 3, QStringLiteral("Frete por conta de"), cbFrete);
    CampoNaGrade(g, 1, 0, QStringLiteral("Placa"), edPlaca);
    CampoNaGrade(g, 1, 1, QStringLiteral("UF da placa"), cbUfPlaca);
    CampoNaGrade(g, 1, 2, QStringLiteral("RNTC"), edRntc);
    btCadastrarTransp = CriarBotaoDaFuncao(p, QStringLiteral("Cadastrar uma transportadora"),
                                           QStringLiteral("Abre o cadastro de transportadoras"),
                                           [this] { CadastrarTransportadora(); }, fnNeutro);
    btCadastrarTransp->setObjectName(QStringLiteral("btCadastrarTransp"));
    g->addWidget(btCadastrarTransp, 1, 3, 2, 1, Qt::AlignBottom);
    // Fills the combo before any of the handlers below is connected.
    PreencherTransportadoras();
    AoSair(edCodTransp, this, [this] { CodigoDigitado(); });
    // `activated` is emitted only for a choice by the user, so setCurrentIndex elsewhere does not
    // come through here. The choice copies the code to its box, or empties it for the blank entry
    // whose data is 0, and saves; the vehicle fields are filled by CodigoDigitado, not here.
    connect(cbTransportadora, &QComboBox::activated, this, [this] {
        edCodTransp->setText(cbTransportadora->currentData().toInt() > 0 ? cbTransportadora->currentData().toString()
                                                                         : QString());
        GravarSeExiste();
    });
    connect(cbFrete, &QComboBox::activated, this, [this] { GravarSeExiste(); });
    connect(cbUfPlaca, &QComboBox::activated, this, [this] { GravarSeExiste(); });
    for (QLineEdit* e : {edPlaca, edRntc}) AoSair(e, this, [this] { GravarSeExiste(); });
}

void TAbasComplementoNFe::MontarVolumes(QTabWidget* abas) {
    QGridLayout* g = nullptr;
    QWidget* p = Pagina(abas, QStringLiteral("Volumes"), g,
                        QStringLiteral("Estes dados vão no grupo de transporte do XML. Sem espécie e quantidade a Sefaz aceita "
                                       "a nota, mas a transportadora fica sem o volume declarado."));
    edEspecie = Nomeado(new QLineEdit(p), "edEspecie");
    edEspecie->setMaxLength(40);
    edMarca = Nomeado(new QLineEdit(p), "edMarca");
    edMarca->setMaxLength(40);
    edQVol = Nomeado(new QSpinBox(p), "edQVol");
    edQVol->setRange(0, 999999);
    edPesoL = Nomeado(new QLineEdit(p), "edPesoL");
    edPesoB = Nomeado(new QLineEdit(p), "edPesoB");
    // Both weights go through LerPeso when read, so they share the same input restriction.
    for (QLineEdit* e : {edPesoL, edPesoB}) AceitarSoValor(e);
    CampoNaGrade(g, 0, 0, QStringLiteral("Espécie"), edEspecie);
    CampoNaGrade(g, 0, 1, QStringLiteral("Marca"), edMarca);
    CampoNaGrade(g, 0, 2, QStringLiteral("Quantidade"), edQVol);
    CampoNaGrade(g, 0, 3, QStringLiteral("Peso líquido (kg)"), edPesoL);
    CampoNaGrade(g, 0, 4, QStringLiteral("Peso bruto (kg)"), edPesoB);
    for (QLineEdit* e : {edEspecie, edMarca, edPesoL, edPesoB}) AoSair(e, this, [this] { GravarSeExiste(); });
    AoSair(edQVol, this, [this] { GravarSeExiste(); });
}

void TAbasComplementoNFe::MontarTextos(QTabWidget* abas) {
    QGridLayout* g = nullptr;
    QWidget* p = Pagina(abas, QStringLiteral("Informações do Fisco"), g, QString());
    // QPlainTextEdit has no editingFinished, so these two texts have no save of their own.
    // LerDaTela picks them up whenever another field saves or Gravar is called.
    edObsFisco = Nomeado(new QPlainTextEdit(p), "edObsFisco");
    g->addWidget(edObsFisco, 0, 0);
    p = Pagina(abas, QStringLiteral("Informações de Contribuinte"), g, QString());
    edObsContribuinte = Nomeado(new QPlainTextEdit(p), "edObsContribuinte");
    g->addWidget(edObsContribuinte, 0, 0);
    for (QPlainTextEdit* e : {edObsFisco, edObsContribuinte}) e->setMaximumHeight(140);

    p = Pagina(abas, QStringLiteral("Referência"), g,
               QStringLiteral("Os 44 dígitos da chave da nota que está sendo devolvida ou complementada. A Sefaz recusa a "
                              "nota sem ela quando a finalidade não é NORMAL."));
    edReferencia = Nomeado(new QLineEdit(p), "edReferencia");
    edReferencia->setMaxLength(50);
    CampoNaGrade(g, 0, 0, QStringLiteral("Chave de acesso da nota referenciada"), edReferencia);
    // The reference is not part of TComplementoNFe and has its own write, so leaving this box does
    // not save the other fields.
    AoSair(edReferencia, this, [this] { GravarReferencia(); });

    p = Pagina(abas, QStringLiteral("Contingência"), g,
               QStringLiteral("Escreva o que impediu a emissão normal (queda de internet, Sefaz fora do ar). O texto vai no "
                              "XML e é o que justifica a contingência numa fiscalização."));
    edMotivo = Nomeado(new QLineEdit(p), "edMotivo");
    edMotivo->setMaxLength(100);
    CampoNaGrade(g, 0, 0, QStringLiteral("Motivo da entrada em contingência"), edMotivo);
    AoSair(edMotivo, this, [this] { GravarSeExiste(); });
}

// Reloads the active carriers and tries to keep the one selected. The selection has to be read
// before clear() discards it, and a carrier no longer in the list leaves the blank entry selected.
void TAbasComplementoNFe::PreencherTransportadoras() {
    const QVariant atual = cbTransportadora->currentData();
    m_mostrando = true;
    cbTransportadora->clear();
    cbTransportadora->addItem(QString(), 0);
    for (const TTransportadoraNFe& t : TransportadorasAtivasNFe(d.Conexao)) cbTransportadora->addItem(t.NOME, t.CODIGO);
    cbTransportadora->setCurrentIndex(qMax(0, cbTransportadora->findData(atual)));
    m_mostrando = false;
}

// A carrier's code typed: its plate, plate state and RNTC come with it.
void TAbasComplementoNFe::CodigoDigitado() {
    if (m_mostrando) return;
    const int codigo = edCodTransp->text().trimmed().toInt();
    const TTransportadoraNFe t = TransportadoraNFe(d.Conexao, codigo);
    // The screen is read first so that whatever is typed in the other fields survives, and only
    // then does the carrier's vehicle data go over it. In the opposite order the old plate on the
    // screen would replace the one just copied.
    LerDaTela();
    CopiarVeiculo(m_valores, t);
    m_mostrando = true;
    cbTransportadora->setCurrentIndex(qMax(0, cbTransportadora->findData(t.CODIGO)));
    edCodTransp->setText(t.CODIGO > 0 ? QString::number(t.CODIGO) : QString());
    edPlaca->setText(m_valores.PLACA);
    cbUfPlaca->setCurrentIndex(qMax(0, cbUfPlaca->findText(m_valores.UFPLACA)));
    edRntc->setText(m_valores.RNTC);
    // The flag has to come down before the save, since GravarSeExiste does nothing while it is up.
    // The widgets must also be filled by then, because the save reads them again.
    m_mostrando = false;
    GravarSeExiste();
}

// Copies the widgets into m_valores, trimming the texts and putting the plate in capitals. The
// carrier comes from the combo and not from the code box, so a typed code counts only after
// CodigoDigitado has selected it there. An unreadable weight arrives here as -1.
void TAbasComplementoNFe::LerDaTela() {
    m_valores.ID_TRANSPORTADOR = cbTransportadora->currentData().toInt();
    m_valores.TIPO_FRETE = cbFrete->currentData().toString();
    m_valores.PLACA = edPlaca->text().trimmed().toUpper();
    m_valores.UFPLACA = cbUfPlaca->currentText();
    m_valores.RNTC = edRntc->text().trimmed();
    m_valores.ESPECIE = edEspecie->text().trimmed();
    m_valores.MARCA = edMarca->text().trimmed();
    m_valores.QVOL = edQVol->value();
    m_valores.PESOL = LerPeso(edPesoL);
    m_valores.PESOB = LerPeso(edPesoB);
    m_valores.OBSFISCO = edObsFisco->toPlainText().trimmed();
    m_valores.OBSCONTRIBUINTE = edObsContribuinte->toPlainText().trimmed();
    m_valores.MOTIVO_CONTIGENCIA = edMotivo->text().trimmed();
}

// Loads the current note and shows it, dropping whatever was on the screen. Without a stored note
// every field starts from an empty TComplementoNFe and the reference is blank.
void TAbasComplementoNFe::Mostrar() {
    const int nota = m_nota();
    m_valores = nota > 0 ? LerComplementoNFe(d.Conexao, nota) : TComplementoNFe{};
    m_mostrando = true;
    cbTransportadora->setCurrentIndex(qMax(0, cbTransportadora->findData(m_valores.ID_TRANSPORTADOR)));
    edCodTransp->setText(m_valores.ID_TRANSPORTADOR > 0 ? QString::number(m_valores.ID_TRANSPORTADOR) : QString());
    // A freight code that is not in the list selects the entry with code "5" instead of the first
    // one, unlike the other combos, where the first entry is blank.
    const int frete = cbFrete->findData(m_valores.TIPO_FRETE);
    cbFrete->setCurrentIndex(frete >= 0 ? frete : cbFrete->findData(QStringLiteral("5")));
    edPlaca->setText(m_valores.PLACA);
    cbUfPlaca->setCurrentIndex(qMax(0, cbUfPlaca->findText(m_valores.UFPLACA)));
    edRntc->setText(m_valores.RNTC);
    edEspecie->setText(m_valores.ESPECIE);
    edMarca->setText(m_valores.MARCA);
    edQVol->setValue(m_valores.QVOL);
    edPesoL->setText(Peso(m_valores.PESOL));
    edPesoB->setText(Peso(m_valores.PESOB));
    edObsFisco->setPlainText(m_valores.OBSFISCO);
    edObsContribuinte->setPlainText(m_valores.OBSCONTRIBUINTE);
    edMotivo->setText(m_valores.MOTIVO_CONTIGENCIA);
    edReferencia->setText(nota > 0 ? ReferenciaDaNota(d.Conexao, nota) : QString());
    m_mostrando = false;
}

// Saves everything on the pages and tells whether the caller may go on. With no stored note there
// is nothing to write and the answer is true; false means that a write threw and the user has
// already seen the message.
bool TAbasComplementoNFe::Gravar() {
    const int nota = m_nota();
    if (nota <= 0) return true;
    LerDaTela();
    try {
        // The complement goes first, and if it throws the reference is not attempted.
        GravarComplementoNFe(d, nota, m_valores);
        GravarReferenciaDaNota(d, nota, edReferencia->text());
        return true;
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("NF-e"), MensagemDaExcecao(e));
        return false;
    }
}

// The handler behind most fields. The result of Gravar is dropped because the failure has already
// been shown, and the typed values stay on the screen to be corrected.
void TAbasComplementoNFe::GravarSeExiste() {
    if (!m_mostrando) Gravar();
}

// Writes only the reference, under the same two conditions as the full save: the screen is not
// being filled and the note is stored.
void TAbasComplementoNFe::GravarReferencia() {
    if (m_mostrando || m_nota() <= 0) return;
    try {
        GravarReferenciaDaNota(d, m_nota(), edReferencia->text());
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("Referência"), MensagemDaExcecao(e));
    }
}

void TAbasComplementoNFe::SetEditavel(bool editavel) {
    for (QWidget* w : std::initializer_list<QWidget*>{cbTransportadora, cbFrete, cbUfPlaca, edCodTransp, edPlaca, edRntc,
                                                      edEspecie, edMarca, edPesoL, edPesoB, edQVol, edObsFisco,
                                                      edObsContribuinte, edReferencia, edMotivo, btCadastrarTransp})
        w->setEnabled(editavel);
}

// Opens the carrier register and, when it ends with a carrier's code, selects that carrier as if
// its code had been typed. The button stays disabled while the dialog is open, and the inner block
// destroys the dialog before the button is enabled again.
void TAbasComplementoNFe::CadastrarTransportadora() {
    btCadastrarTransp->setEnabled(false);
    {
        TfrmCadTransp editor(d, 0, btCadastrarTransp->window());
        editor.exec();
        // Must come before CodigoDigitado, which selects the carrier in the combo: one just
        // registered would not be found in the old list.
        PreencherTransportadoras();
        const int nova = editor.Transportadora().Codigo;
        if (nova > 0) {
            edCodTransp->setText(QString::number(nova));
            // setText does not emit editingFinished, so the handler is called by hand to bring the
            // vehicle data and save.
            CodigoDigitado();
            edCodTransp->setFocus();
        }
    }
    btCadastrarTransp->setEnabled(true);
}

// Builds the row of help buttons and returns it for the caller to place. Each button sends a fixed
// topic to the assistant and shows the reply in a dialog.
QWidget* TAbasComplementoNFe::CriarAjudas(QWidget* pai, std::function<QString()> finalidade) {
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    // The question is a function rather than a text so that it is put together at the click. If
    // `finalidade` returns NORMAL at that moment, the third button asks about "NFE NORMAL",
    // whatever was selected when the row was built.
    struct Ajuda {
        const char* nome;
        QString dica;
        std::function<QString()> pergunta;
    };
    const std::vector<Ajuda> ajudas{
        {"btAjudaConsumidor", QStringLiteral("O que muda na nota quando o cliente é consumidor final"),
         [] { return QStringLiteral("CONSUMIDOR FINAL"); }},
        {"btAjudaBaseICMS", QStringLiteral("O que entra na base de cálculo do ICMS"),
         [] { return QStringLiteral("INFORMAR BASE ICMS"); }},
        {"btAjudaFinalidade", QStringLiteral("O que cada finalidade exige da nota"),
         [finalidade] { return QStringLiteral("NFE ") + finalidade(); }}};
    for (const Ajuda& a : ajudas) {
        auto* b = new TBotaoIcone(w);
        b->setObjectName(QLatin1String(a.nome));
        b->SetGlifo(QString(QChar(0xE946)));   // the information sign
        b->SetGlifoAlt(QStringLiteral("?"));
        b->setToolTip(a.dica);
        b->setFixedSize(28, 26);
        // Copied so that the click handler owns its function: `a` refers to an element of a local
        // vector that is gone once this method returns.
        const auto pergunta = a.pergunta;
        connect(b, &TBotaoIcone::clicked, this, [this, pergunta] {
            Informar(QStringLiteral("Resposta do assistente"), GptGestor(d, pergunta()));
        });
        l->addWidget(b);
    }
    return w;
}
