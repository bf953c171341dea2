/*
 * Runs the login window and lends the same window to two progress faces: the database update
 * before the login and the loading steps after it. AtualizarBanco keeps the window it used in a
 * guarded global, from which the login can take it over. FModo and m_carga together decide which
 * face is painted, which keys act and whether a close is accepted. The update reports through
 * observer callbacks that store their values in members and then repaint explicitly; the painting
 * methods read those members, so the state must be set before each repaint.
 */
#include "access/frmAcesso.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "schema/migrations/AberturaDoBanco.h"
#include "schema/migrations/CriacaoInicial.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/frmExecute.h"
#include "schema/migrations/ManutencaoBanco.h"
#include "core/dialogs/Dialogo.h"
#include "core/dialogs/RoteiroDialogos.h"
#include "platform/os/SinaisDeTermino.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {
// A QPointer turns null by itself when the window is destroyed, so the tests on it below cannot
// meet a dangling pointer.
QPointer<TfrmAcesso> g_antecipada;
bool g_bancoAtualizado = false;
// Set by AbrirCompactacao while the update is still on the call stack, and read by AtualizarBanco
// once the update returns or throws, to tell a wanted end from a failure.
bool g_compactado = false;
constexpr int LiberarDepoisMs = 500;
// Long enough for the login's first face to settle, well before a typed login and password.
constexpr int AquecerDepoisMs = 100;
const QColor Azul(0x2F, 0x80, 0xC8), Vermelho(0xE5, 0x48, 0x4D), Trilha(0xE4, 0xE8, 0xEC), Ambar(0xF5, 0xA5, 0x24),
    Cinza(0x6C, 0x75, 0x7D), Verde(0x19, 0x87, 0x54);

// Makes a message fit one drawn row: "erro\r\nlinha 2" becomes "erro linha 2", since simplified()
// also reduces each run of spaces to one.
QString Achatar(QString t) {
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return t.simplified();
}

// Throws rather than return a null reference. The constructor binds m_dados through it, so the
// window cannot be built before the data module exists.
TDados& Dados() {
    if (!TDados::Atual()) throw std::runtime_error("modulo de dados ausente");
    return *TDados::Atual();
}

// The area where the update and the loading faces are drawn. It paints its
// own white ground (the window's, where it stands), so that a change of one
// line repaints that line and not the window behind it; the faces draw only
// what meets the region being painted (the painter's clip).
class TAreaProgresso : public QWidget {
public:
    TAreaProgresso(TfrmAcesso* dono, std::function<void(QPainter&, const QRect&)> pintar)
        : QWidget(dono), m_pintar(std::move(pintar)) {
        // With this attribute Qt does not clear the background, so paintEvent must cover the whole
        // exposed region. Without its white fill, the old text would show through the new.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setClipRect(e->rect());
        p.fillRect(e->rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        // Passes the full rectangle, not the exposed one: the faces compute their positions from
        // the whole area, and the clip set above limits what reaches the screen.
        m_pintar(p, rect());
    }
private:
    std::function<void(QPainter&, const QRect&)> m_pintar;
};
}

// With lerDados false nothing is read from the tables, which lets the window exist before the
// update has created them. CarregarDados must then run before the login is used.
TfrmAcesso::TfrmAcesso(QWidget* owner, bool lerDados) : QDialog(owner), m_dados(Dados()) {
    setObjectName(QStringLiteral("frmAcesso"));
    setWindowTitle(QStringLiteral("Acesso"));
    Montar();
    if (lerDados) CarregarDados();
}

void TfrmAcesso::CarregarDados() {
    CarregarListas();
    MontarFrasesDaMarca();
    // PrepararParaLogin tests this flag, so a window already filled after the update is not read a
    // second time.
    FDadosCarregados = true;
}

TfrmAcesso::~TfrmAcesso() = default;

// Builds the login face and the progress area in one layout, with the progress area hidden. The
// lists stay empty and the brand texts are absent until CarregarDados.
void TfrmAcesso::Montar() {
    resize(1024, 700);
    auto* caixa = new QVBoxLayout(this);
    // The left margin clears the 343 pixel blue band drawn by paintEvent and leaves 40 more. The
    // title there starts at the same 383, so the three numbers must change together.
    caixa->setContentsMargins(383, 60, 60, 40);
    m_login = new QWidget(this);
    auto* l = new QVBoxLayout(m_login);
    auto* versao = new QLabel(QStringLiteral("v") + VersaoDoExecutavel(), m_login);
    versao->setObjectName(QStringLiteral("lblVersao"));
    versao->setToolTip(QFileInfo(PastaDoPrograma::Executavel()).completeBaseName() + QLatin1Char(' ') + VersaoDoExecutavel() +
                       QStringLiteral("\nCompilado em ") +
                       QFileInfo(PastaDoPrograma::Executavel()).lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    auto* topo = new QHBoxLayout;
    topo->addStretch();
    topo->addWidget(versao);
    auto* fechar = new TBotaoIcone(m_login);
    fechar->setObjectName(QStringLiteral("FBtFechar"));
    fechar->SetGlifo(QString(QChar(0xE711)));
    fechar->SetGlifoAlt(QStringLiteral("X"));
    fechar->setToolTip(QStringLiteral("Fechar o sistema"));
    fechar->setFixedSize(28, 28);
    connect(fechar, &TBotaoIcone::clicked, this, &TfrmAcesso::Sair);
    topo->addWidget(fechar);
    l->addLayout(topo);
    const auto rotulo = [this](const QString& texto) {
        auto* r = new QLabel(texto, m_login);
        r->setFont(FonteDoTexto(11, true));
        r->setStyleSheet(QStringLiteral("color: #6C757D;"));
        return r;
    };
    const auto lista = [this](const char* nome) {
        auto* c = new TCampoLista(m_login);
        c->setObjectName(QString::fromLatin1(nome));
        c->setFont(FonteDoTexto(15, true));
        c->setFixedHeight(46);
        return c;
    };
    l->addWidget(rotulo(QStringLiteral("LOGIN")));
    FCbUsuario = lista("FCbUsuario");
    l->addWidget(FCbUsuario);
    l->addWidget(rotulo(QStringLiteral("SENHA")));
    auto* linhaSenha = new QWidget(m_login);
    edtsenha = new QLineEdit(linhaSenha);
    edtsenha->setObjectName(QStringLiteral("edtsenha"));
    edtsenha->setEchoMode(QLineEdit::Password);
    edtsenha->setFont(FonteDoTexto(15));
    edtsenha->setGeometry(4, 4, 300, 30);
    auto* caixaSenha = EnvolverEmCaixa(edtsenha);
    caixaSenha->setObjectName(QStringLiteral("FCxSenha"));
    caixaSenha->setFixedHeight(46);
    auto* olho = new TBotaoIcone;
    olho->setObjectName(QStringLiteral("FBtOlho"));
    olho->resize(28, 28);
    caixaSenha->PorAcessorio(olho, 28);
    const auto mostrarOlho = [olho](bool visivel) {
        olho->SetGlifo(QString(QChar(visivel ? 0xE890 : 0xE7B3)));
        olho->SetGlifoAlt(visivel ? QStringLiteral("A") : QStringLiteral("*"));
        olho->setToolTip(visivel ? QStringLiteral("Ocultar a senha") : QStringLiteral("Mostrar a senha"));
    };
    mostrarOlho(false);
    connect(olho, &TBotaoIcone::clicked, this, [this, mostrarOlho] {
        // The current echo mode is the only record of the state: Password means the click must
        // reveal the text, and the icon and its hint follow the same value.
        const bool mostrar = edtsenha->echoMode() == QLineEdit::Password;
        edtsenha->setEchoMode(mostrar ? QLineEdit::Normal : QLineEdit::Password);
        mostrarOlho(mostrar);
        edtsenha->setFocus();
    });
    auto* caixaDaLinha = new QVBoxLayout(linhaSenha);
    caixaDaLinha->setContentsMargins(0, 0, 0, 0);
    caixaDaLinha->addWidget(caixaSenha);
    l->addWidget(linhaSenha);
    l->addWidget(rotulo(QStringLiteral("EMPRESA")));
    FCbEmpresa = lista("FCbEmpresa");
    l->addWidget(FCbEmpresa);
    l->addSpacing(12);
    auto* botoes = new QHBoxLayout;
    auto* sair = new TBotaoBS(m_login);
    sair->setObjectName(QStringLiteral("FBtSair"));
    sair->SetCaption(QStringLiteral("Esc · Sair"));
    sair->SetTom(tmContorno);
    sair->SetFuncao(fnSair);
    sair->setFixedSize(150, 38);
    connect(sair, &TBotaoBS::clicked, this, &TfrmAcesso::Sair);
    auto* entrar = new TBotaoBS(m_login);
    entrar->setObjectName(QStringLiteral("FBtEntrar"));
    entrar->SetCaption(QStringLiteral("Enter · Entrar"));
    entrar->SetTom(tmContorno);
    entrar->SetFuncao(fnGravar);
    entrar->setFixedSize(150, 38);
    connect(entrar, &TBotaoBS::clicked, this, &TfrmAcesso::Entrar);
    botoes->addWidget(sair);
    botoes->addStretch();
    botoes->addWidget(entrar);
    l->addLayout(botoes);
    l->addStretch();
    caixa->addWidget(m_login);
    // The face is chosen at each paint, so changing FModo or starting m_carga needs just a
    // repaint. An active loading wins over any mode.
    m_progresso = new TAreaProgresso(this, [this](QPainter& p, const QRect& r) {
        if (m_carga.Ativo() || FModo == TModoPainel::mpAbertura) PintarCarregamento(p, r);
        else PintarAtualizacao(p, r);
    });
    m_progresso->setObjectName(QStringLiteral("pnlCarregando"));
    // The faces draw at fixed offsets: the seventh message row of the update has its baseline at
    // 204, and the shortcuts line starts 24 pixels above the bottom, at 276 when the height is
    // 300.
    m_progresso->setMinimumSize(300, 300);
    m_progresso->hide();
    caixa->addWidget(m_progresso);
    // Enter on the login field calls focusNextChild, which follows this order, so changing it also
    // changes where Enter leads.
    setTabOrder(FCbUsuario, edtsenha);
    setTabOrder(edtsenha, FCbEmpresa);
    // A user picked from the list is followed by the password.
    FCbUsuario->SetFocoSeguinte(edtsenha);
}

void TfrmAcesso::MontarFrasesDaMarca() {
    // Lets the method run again: deleting the container also deletes its labels, and on the first
    // run with a null pointer the delete does nothing. The container sits outside the layout, at a
    // fixed place over the blue band.
    delete m_marca;
    auto* marca = m_marca = new QWidget(this);
    marca->setGeometry(24, 90, 300, 120);
    auto* l = new QVBoxLayout(marca);
    l->setContentsMargins(0, 0, 0, 0);
    QStringList frases;
    try {
        TConsulta q(m_dados.Conexao, QStringLiteral("SELECT FIRST 1 TITULO_SISTEMA, SUB_TITULO_SISTEMA, CONTATO, FONE1 FROM CONFIG"));
        q.Abrir();
        if (!q.Vazia()) {
            const QString sub = q.Campo(1).ComoTexto().trimmed();
            // A blank subtitle gives way to the title. The three texts must keep the order of the
            // label names below, because they are matched by position.
            frases << (sub.isEmpty() ? q.Campo(0).ComoTexto().trimmed() : sub) << q.Campo(2).ComoTexto().trimmed()
                   << FormatarFone(q.Campo(3).ComoTexto().trimmed());
        }
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Acesso"), QStringLiteral("frases da marca"), QString::fromUtf8(e.what()));
        // A failed read does not stop the login: the labels are still created, but empty and
        // hidden.
        frases.clear();
    }
    const char* nomes[] = {"lblFrase", "lblAutor", "lblFone"};
    for (int i = 0; i < 3; ++i) {
        // value(i) returns an empty string past the end of the list, so an empty CONFIG table
        // needs no separate case.
        auto* rotulo = new QLabel(frases.value(i), marca);
        rotulo->setObjectName(QString::fromLatin1(nomes[i]));
        rotulo->setStyleSheet(QStringLiteral("color: white;"));
        rotulo->setWordWrap(true);
        rotulo->setVisible(!frases.value(i).isEmpty());
        l->addWidget(rotulo);
    }
    l->addStretch();
    marca->show();
}

// Fills the two lists and, beside each, a list of codes in the same order. The index selected on
// screen is the index of the code, so nothing may sort or filter one without the other.
void TfrmAcesso::CarregarListas() {
    TLoginAcesso regras(m_dados);
    QStringList empresas, usuarios;
    m_codEmpresas.clear();
    m_codUsuarios.clear();
    try {
        for (const auto& e : regras.Empresas()) {
            empresas << e.texto;
            m_codEmpresas << e.codigo;
        }
        for (const auto& u : regras.Usuarios()) {
            usuarios << u.texto;
            m_codUsuarios << u.codigo;
        }
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Acesso"), QStringLiteral("listas do login"), QString::fromUtf8(e.what()));
    }
    // Each pass appends the text and the code separately, so an exception can fall between the
    // two. Matching the lengths again keeps every shown index valid in the code list.
    m_codEmpresas.resize(empresas.size());
    m_codUsuarios.resize(usuarios.size());
    FCbEmpresa->SetItens(empresas);
    FCbUsuario->SetItens(usuarios);
    // An empty list gets index -1, for which Entrar reads company code 0.
    FCbEmpresa->SetItemIndex(empresas.isEmpty() ? -1 : 0);
    FCbUsuario->SetItemIndex(usuarios.isEmpty() ? -1 : 0);
}

// The face that leaves is hidden before the other shows: for a moment the
// layout would hold both and grow the window to fit them.
void TfrmAcesso::MostrarPainel(bool progresso) {
    QWidget* sai = progresso ? m_login : m_progresso;
    QWidget* entra = progresso ? m_progresso : m_login;
    sai->hide();
    entra->show();
}

void TfrmAcesso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Showing the window for the update or during the loading must not bring the login face back,
    // so the rest applies to the plain login alone.
    if (m_carga.Ativo() || FModo != TModoPainel::mpAbertura) return;
    // From here closeEvent ignores a close until one of the exits sets the flag again.
    fechar = false;
    MostrarPainel(false);
    // The user with code 1 is preferred to the first of the list: codes 5, 1, 9 select index 1.
    // When the code is absent, indexOf gives -1 and the selection stays as it was.
    const int um = m_codUsuarios.indexOf(1);
    if (um >= 0) FCbUsuario->SetItemIndex(um);
    FCbUsuario->setFocus();
    activateWindow();
}

// Shows where the system is connected without the folder of the database: a blank Server with
// Database /dados/loja.fdb gives "local · loja.fdb".
QString TfrmAcesso::TextoServidor() const {
    const QString servidor = m_dados.Conexao.Params.Valor(QStringLiteral("Server")).trimmed();
    return (servidor.isEmpty() ? QStringLiteral("local") : servidor) + QStringLiteral(" · ") +
           QFileInfo(m_dados.Conexao.Params.Valor(QStringLiteral("Database"))).fileName();
}

// Hands the typed values to TLoginAcesso and turns its outcome into what the window does: stay
// open for another try, close as rejected, or change to the loading face and accept.
void TfrmAcesso::Entrar() {
    // A second Enter or click that arrives while the first call is still running is dropped. The
    // local struct clears the flag on every return and also when an exception leaves the method.
    if (FEntrando) return;
    FEntrando = true;
    struct Solta { bool& f; ~Solta() { f = false; } } solta{FEntrando};
    // With no company selected the index is -1 and value() yields 0 instead of reading out of
    // range.
    const int empresa = m_codEmpresas.value(FCbEmpresa->ItemIndex(), 0);
    const QString login = FCbUsuario->Texto();
    // The callback lets the loading face be prepared during the check, in case the user was faster
    // than the timer started in paintEvent. FDuranteAConferencia is optional and is tested before
    // the call.
    const TDesfechoLogin d = TLoginAcesso(m_dados).Entrar(login, edtsenha->text(), empresa, [this] {
        AquecerFaceDeCarregamento();
        if (FDuranteAConferencia) FDuranteAConferencia();
    });
    switch (d) {
    case TDesfechoLogin::SenhaIncorreta:
    case TDesfechoLogin::Aguardar:
    case TDesfechoLogin::Inativo:
        // These three outcomes wipe the password and return the focus to it. The two below leave
        // the typed password in place.
        edtsenha->clear();
        edtsenha->setFocus();
        return;
    case TDesfechoLogin::Falta:
    case TDesfechoLogin::NaoEncontrado:
        return;
    case TDesfechoLogin::TerminalAusente:
        fechar = true;
        done(QDialog::Rejected);
        return;
    case TDesfechoLogin::Entrou:
        break;
    }
    fechar = true;
    // Must start before the panel changes: the progress painter, the title in paintEvent and
    // closeEvent all ask m_carga.Ativo(). The value read for this terminal is the earlier opening
    // time shown at the foot of the face.
    m_carga.Iniciar(LerAberturaAnterior(m_dados.nometerminal));
    FSubtitulo = m_dados.vUsuario + QStringLiteral(" · ") + FCbEmpresa->Texto();
    MostrarPainel(true);
    Repintar(true);
    accept();
}

// Besides closing the dialog, this marks the whole program to end, which the rejection for an
// absent terminal in Entrar does not do.
void TfrmAcesso::Sair() {
    fechar = true;
    m_dados.vFechaPrograma = true;
    done(QDialog::Rejected);
}

// Outside the update, a rejection of the dialog counts as leaving the program. During the update
// or its final wait it is ignored, so that the window cannot vanish while work depends on it.
void TfrmAcesso::reject() {
    if (FModo == TModoPainel::mpAtualizacao || FEsperaConfirmar) return;  // keys decide there
    Sair();
}

void TfrmAcesso::closeEvent(QCloseEvent* e) {
    // A close from the window frame is refused until Sair or Entrar has set the flag, so closing
    // by the frame cannot skip vFechaPrograma. An active loading accepts it.
    if (!fechar && !m_carga.Ativo()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmAcesso::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    // Active while MigConcluir waits in its loop. Clearing the flag is what ends that loop. F10
    // acts only after an error about too many versions, and any other key, Esc included, is
    // swallowed here.
    if (FEsperaConfirmar) {
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            FEsperaConfirmar = false;
        else if (k == Qt::Key_F9)
            AbrirEstadoDoBanco();
        else if (k == Qt::Key_F10 && FMigCompactar)
            AbrirCompactacao();
        e->accept();
        return;
    }
    if (FModo == TModoPainel::mpAtualizacao && k == Qt::Key_Escape) {
        // The question is asked while this handler is still running, so another Esc reaching the
        // window meanwhile would open a second question. The flag drops it.
        if (FPerguntandoSaida) return;
        FPerguntandoSaida = true;
        LogAviso(QStringLiteral("Atualizacao"), QStringLiteral("operador pediu para sair"),
                 QStringLiteral("migracao %1 de %2 em curso").arg(FMigAtual).arg(FMigTotal));
        const int r = Escolher(QStringLiteral("Atualização em andamento"),
                               QStringLiteral("O banco está sendo atualizado. Se você sair agora, tudo o que já foi feito é "
                                              "refeito do zero no próximo login, e a espera recomeça maior."),
                               {QStringLiteral("Continuar atualizando"), QStringLiteral("Sair mesmo assim")}, {},
                               QStringLiteral("Em base grande a primeira etapa leva alguns minutos sem mudar nada na tela."));
        FPerguntandoSaida = false;
        // The answer is the position in the list of options passed above: 0 continues and 1
        // leaves. Reordering the options would swap their meaning.
        if (r == 1) {
            LogAviso(QStringLiteral("Atualizacao"), QStringLiteral("saida confirmada pelo operador"),
                     QStringLiteral("a atualizacao sera refeita do zero no proximo login"));
            Sair();
        }
        return;
    }
    if (k == Qt::Key_Escape) {
        Sair();
        return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Enter on the password (or the company) enters; on the login it moves to the password.
        if (FCbEmpresa->hasFocus() || edtsenha->hasFocus()) Entrar();
        else focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The whole window in one paint: processing the pending events places a face
// just switched and paints everything that changed at once, where painting
// the steps' area and then the rest cost two paints for one picture. Without
// processing, the window is painted right here.
void TfrmAcesso::Repintar(bool processar) {
    if (!processar) {
        repaint();
        return;
    }
    update();
    QCoreApplication::processEvents();
}

// Update face -----------------------------------------------------------------

void TfrmAcesso::IniciarAtualizacao() {
    // The mode must change before the window is shown, because showEvent puts the login face back
    // whenever it finds mpAbertura without a loading.
    FModo = TModoPainel::mpAtualizacao;
    // The window may be one built earlier and reused, so each counter and the message list start
    // again from zero.
    FMigTotal = FMigAtual = FMigSegundos = FMigErros = FMigAvisos = 0;
    FMigNome = QStringLiteral("Lendo o que falta neste banco");
    FMigFalhas.clear();
    FMigCompactar = false;
    FMigTabelaLimite.clear();
    FPastaLog = PastaDeLogDoDia();
    if (FPastaLog.endsWith(QLatin1Char('/'))) FPastaLog.chop(1);
    FTitulo = QStringLiteral("Atualizando o banco de dados");
    FSubtitulo = TextoServidor();
    MostrarPainel(true);
    if (!isVisible()) show();
    Repintar(true);
}

void TfrmAcesso::MigIniciar(int total) {
    FMigTotal = total;
    FMigAtual = 0;
    LogInfo(QStringLiteral("Acesso"), QStringLiteral("atualizacao"), QStringLiteral("%1 migracao(oes) a aplicar").arg(total));
    Repintar(true);
}

void TfrmAcesso::MigPasso(int indice, int total, const QString& nome) {
    // A report with total 0 changes the name alone and leaves the counter and the bar where they
    // were.
    if (total > 0) {
        FMigTotal = total;
        FMigAtual = indice;
    }
    FMigNome = nome;
    const int64_t agora = Relogio::Ticks();
    // Limits the painting when steps come quickly. With steps at ticks 100, 120 and 160, the
    // second is not painted if the first was, and the third is. The values are already stored, so
    // the next paint shows the newest ones, and the last step (indice equal to total) is painted
    // regardless of the time.
    if (total > 0 && indice < total && agora - FUltimoPinta < 50) return;
    FUltimoPinta = agora;
    Repintar(true);
}

// Keeps errors and warnings for the screen and ignores the other kinds. Warnings are counted here;
// the number of errors arrives with MigConcluir.
void TfrmAcesso::MigMensagem(const QString& tipo, const QString& texto) {
    if (tipo != QLatin1String("ERRO") && tipo != QLatin1String("AVISO")) return;
    if (tipo == QLatin1String("AVISO")) ++FMigAvisos;
    // Each entry is the first letter of its kind, a bar and the text, such as "E|tabela em uso".
    // The painter counts and colours by that letter, and mid(2) recovers the text, so the prefix
    // must stay two characters long.
    FMigFalhas << QString(tipo[0]) + QLatin1Char('|') + Achatar(texto);
    if (tipo == QLatin1String("ERRO") && EhErroDeVersoesDemais(texto)) {
        FMigCompactar = true;
        // Keeps the first table named by such an error; later ones do not replace it.
        // AbrirCompactacao uses this name in its explanation.
        if (FMigTabelaLimite.isEmpty()) FMigTabelaLimite = TabelaDoErroDeVersoes(texto);
    }
    Repintar(true);
}

void TfrmAcesso::MigTempo(int segundos, const QString& operacao) {
    FMigSegundos = segundos;
    if (!operacao.isEmpty() && operacao != FMigNome) FMigNome = operacao;
    // Paints without processing events, so no key or click is handled inside this call, unlike in
    // the other callbacks.
    Repintar(false);
}

// Closes the update. With errors it holds the update's caller here until the operator answers;
// with warnings alone it writes a log entry and goes on.
void TfrmAcesso::MigConcluir(int erros, int avisos) {
    FMigErros = erros;
    FMigAvisos = avisos;
    // Fills the bar, even if some steps at the end were not reported.
    FMigAtual = FMigTotal;
    if (erros > 0) {
        FModo = TModoPainel::mpFalhou;
        FTitulo = QStringLiteral("Atualização incompleta");
        FSubtitulo = QStringLiteral("%1 com erro  ·  %2 aviso(s)").arg(erros).arg(avisos);
        LogErro(QStringLiteral("Acesso"), QStringLiteral("atualizacao"),
                QStringLiteral("%1 erro(s) e %2 aviso(s) na atualizacao do banco").arg(erros).arg(avisos));
        // Set before the repaint so that the picture already offers the keys that keyPressEvent
        // will accept during the wait.
        FEsperaConfirmar = true;
        Repintar(true);
        if (RoteiroInstalado()) {
            // A scripted run has no key to press: the script answers the screen.
            QStringList detalhes;
            for (const QString& f : FMigFalhas) detalhes << f.mid(2);
            MostrarDialogo(TTipoDialogo::tdErro, FTitulo, FSubtitulo, {QStringLiteral("Continuar")}, detalhes);
            FEsperaConfirmar = false;
        }
        // A termination asked by the system ends the wait like the operator's Enter.
        while (FEsperaConfirmar && !QCoreApplication::closingDown() && !TerminoPedido() && isVisible()) {
            // The key that ends the wait arrives through these events; without them the loop would
            // never see it. The pause keeps the loop from taking a whole processor core, and a
            // hidden window also ends the wait.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 40);
            QThread::msleep(40);
        }
        FEsperaConfirmar = false;
        // Restores the update face for the preparation that follows, with its blue bar and its
        // notice not to close the system.
        FModo = TModoPainel::mpAtualizacao;
    } else if (avisos > 0) {
        LogAviso(QStringLiteral("Acesso"), QStringLiteral("atualizacao"),
                 QStringLiteral("%1 aviso(s) na atualizacao do banco - nenhum erro").arg(avisos));
    }
    FTitulo = QStringLiteral("Preparando o sistema");
    FSubtitulo = TextoServidor();
    FMigNome = QStringLiteral("Estrutura do banco conferida");
    Repintar(true);
}

// One shared set of functions for the whole program. While a function in it is empty, the matching
// key, F9 or F10, does nothing.
TJanelasDoBancoNoLogin& JanelasDoBancoNoLogin() {
    static TJanelasDoBancoNoLogin j;
    return j;
}

bool TfrmAcesso::CompactadoNoLogin() { return g_compactado; }

void TfrmAcesso::AbrirEstadoDoBanco() {
    if (!JanelasDoBancoNoLogin().EstadoDoBanco) return;
    LogPasso(QStringLiteral("Acesso"), QStringLiteral("atualizacao"), QStringLiteral("relatorio do estado do banco (F9)"));
    // Called from a key handler, and Qt does not support exceptions that pass through its event
    // delivery, so an error ends here in the log and a message.
    try {
        JanelasDoBancoNoLogin().EstadoDoBanco(m_dados.Conexao);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Acesso"), QStringLiteral("estado do banco"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Estado do Banco"), MensagemDaExcecao(e));
    }
}

void TfrmAcesso::AbrirCompactacao() {
    if (!JanelasDoBancoNoLogin().Compactar) return;
    LogPasso(QStringLiteral("Acesso"), QStringLiteral("atualizacao"),
             QStringLiteral("compactacao pedida (F10) | tabela ") + FMigTabelaLimite);
    try {
        // A false result returns to the waiting screen with both keys still available; the update
        // has not been released yet.
        if (!JanelasDoBancoNoLogin().Compactar(m_dados.Conexao, ExplicarLimiteDeVersoes(FMigTabelaLimite))) return;
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Acesso"), QStringLiteral("compactacao"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Compactar o banco"), MensagemDaExcecao(e));
        return;
    }
    // The main connection stays closed after a compaction: the program ends.
    g_compactado = true;
    // Releases the wait in MigConcluir, so control goes back through the update to AtualizarBanco,
    // which then finds g_compactado set.
    FEsperaConfirmar = false;
}

TObservadorMigracao TfrmAcesso::Observador() {
    TObservadorMigracao o;
    // The callbacks hold a guarded pointer, not the window itself: if it is destroyed during the
    // update, later reports are ignored.
    QPointer<TfrmAcesso> eu(this);
    o.AoIniciar = [eu](int t) { if (eu) eu->MigIniciar(t); };
    o.AoPasso = [eu](int i, int t, const QString& n) { if (eu) eu->MigPasso(i, t, n); };
    o.AoMensagem = [eu](const QString& k, const QString& t) { if (eu) eu->MigMensagem(k, t); };
    o.AoConcluir = [eu](int e, int a) { if (eu) eu->MigConcluir(e, a); };
    o.AoTempo = [eu](int s, const QString& op) { if (eu) eu->MigTempo(s, op); };
    return o;
}

// Prepares the database in two guarded parts: first the screen, created or reused when there is
// work to show, then the update itself. With nothing pending no window is created and the
// preparation runs without an observer.
bool TfrmAcesso::AtualizarBanco(TDados& dados, QString& erro) {
    TfrmAcesso* janela = nullptr;
    TObservadorMigracao observador;
    try {
        int pendentes = 0;
        const bool vazio = CriacaoPorConcluir(dados.Conexao);
        // An empty database goes straight to the screen: the test stops at vazio, and pendentes
        // stays 0 without being asked for.
        if (vazio || (TfrmExecute::HaPendentes(TAmbienteMigracao(dados.Conexao), pendentes) && pendentes > 0)) {
            LogPasso(QStringLiteral("Atualizacao"), QStringLiteral("inicio"),
                     vazio ? QStringLiteral("banco vazio: estrutura base") : QStringLiteral("%1 migracao(oes) pendente(s)").arg(pendentes));
            janela = g_antecipada ? g_antecipada.data() : new TfrmAcesso(nullptr, false);
            // The same window serves the login afterwards, so closing it must not destroy it.
            janela->setAttribute(Qt::WA_DeleteOnClose, false);
            LogPasso(QStringLiteral("Atualizacao"), QStringLiteral("tela"), QStringLiteral("criada"));
            g_antecipada = janela;
            janela->IniciarAtualizacao();
            LogPasso(QStringLiteral("Atualizacao"), QStringLiteral("tela"), QStringLiteral("em modo atualizacao"));
            observador = janela->Observador();
        }
    } catch (const std::exception& e) {
        // Failing to prepare the screen does not cancel the update. If no callbacks were set, a
        // null observer is passed below and the update runs unseen.
        LogErro(QStringLiteral("Atualizacao"), QStringLiteral("preparar tela"), QString::fromUtf8(e.what()));
    }
    bool ok = true;
    // Cleared before the update because the check after it must reflect this run and not an
    // earlier one.
    g_compactado = false;
    try {
        ok = PrepararBancoNaAbertura(dados.Conexao, observador.Algum() ? &observador : nullptr, erro);
        g_bancoAtualizado = true;
    } catch (const std::exception& e) {
        // After a compaction the main connection stays closed, so an exception from the
        // interrupted update is expected and is not logged as an error.
        if (!g_compactado) LogErro(QStringLiteral("Atualizacao"), QStringLiteral("AtualizarBanco"), QString::fromUtf8(e.what()));
    }
    if (g_compactado) {
        // Compacted from the failed update: the next start opens the rebuilt database.
        LogInfo(QStringLiteral("Atualizacao"), QStringLiteral("fim"), QStringLiteral("banco compactado pelo login - o sistema sera fechado"));
        if (janela) janela->hide();
        dados.vFechaPrograma = true;
        // Returns true with no error text, so the caller has no failure to show; vFechaPrograma is
        // what asks for the program to end.
        erro.clear();
        return true;
    }
    if (janela) {
        LogPasso(QStringLiteral("Atualizacao"), QStringLiteral("fim"), QStringLiteral("banco atualizado"));
        // The tables exist now: the lists and the brand texts.
        janela->CarregarDados();
    }
    return ok;
}

bool TfrmAcesso::BancoJaAtualizado() { return g_bancoAtualizado; }

// Hands the window over to the caller, who now owns it. The global is emptied, so a second call
// returns nullptr and DescartarAntecipada can no longer delete it.
TfrmAcesso* TfrmAcesso::TomarAntecipada() {
    TfrmAcesso* j = g_antecipada;
    g_antecipada = nullptr;
    return j;
}

// Builds the window without reading data and does nothing when one already exists, so repeated
// calls do not leak windows.
void TfrmAcesso::MontarAntecipada() {
    if (!g_antecipada) g_antecipada = new TfrmAcesso(nullptr, false);
}

void TfrmAcesso::DescartarAntecipada() { delete TomarAntecipada(); }

// Turns a window used for the update, or built early, into a login. It ends hidden on purpose: the
// next show fires showEvent, which chooses the user and sets the focus, and for that FModo must
// already be mpAbertura.
void TfrmAcesso::PrepararParaLogin() {
    if (!FDadosCarregados) CarregarDados();
    FModo = TModoPainel::mpAbertura;
    FEsperaConfirmar = false;
    MostrarPainel(false);
    hide();
}

// Loading face ----------------------------------------------------------------

void TfrmAcesso::EtapaCarregamento(int n) {
    // Steps reported outside a loading, before the login is accepted or after the end, are
    // ignored.
    if (!m_carga.Ativo()) return;
    m_carga.Etapa(n);
    RepintarCarregamento(true);
}

void TfrmAcesso::DetalheCarregamento(const QString& texto) {
    if (!m_carga.Ativo()) return;
    m_carga.Detalhe(texto);
    // Only the current step's detail line changes.
    const int etapa = m_carga.EtapaAtual();
    // Outside steps 1 to 4 there is no detail row to aim at, so the whole area is repainted
    // instead.
    if (etapa < 1 || etapa > 4) {
        RepintarCarregamento(false);
        return;
    }
    m_progresso->repaint(LinhaDoDetalhe(etapa, m_progresso->width()));
}

// Only the steps' area changes while the system loads: the rest of the window
// stays as it was painted when the loading began.
void TfrmAcesso::RepintarCarregamento(bool processar) {
    m_progresso->repaint();
    if (processar) QCoreApplication::processEvents();
}

// Ends the loading, stores its total time for this terminal as the next start's comparison, and
// hides the window. A second call returns at once because m_carga is no longer active.
void TfrmAcesso::EncerrarCarregamento() {
    if (!m_carga.Ativo()) return;
    const QStringList lentas = m_carga.Encerrar();
    GravarAberturaAoLado(m_dados.nometerminal, static_cast<int>(m_carga.TotalMs()));
    if (!lentas.isEmpty()) {
        Repintar(true);
        // When there were slow steps, their times stay readable for another 1200 ticks. A frozen
        // clock would never reach that limit, so the wait is skipped then.
        const int64_t ate = Relogio::Ticks() + 1200;
        while (!Relogio::Congelado() && Relogio::Ticks() < ate) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    hide();
    // Released once the main window has settled: taking the window down
    // (its native window included, a few milliseconds) does not stand between
    // the main window's first paint and the user's first key.
    QTimer::singleShot(LiberarDepoisMs, this, &QObject::deleteLater);
}

// Must stay in step with keyPressEvent: F10 is offered under the same FMigCompactar test that lets
// the key act.
QString TfrmAcesso::TextoDosAtalhos() const {
    if (FEsperaConfirmar) {
        QStringList a{QStringLiteral("Enter continuar")};
        if (FMigCompactar) a << QStringLiteral("F10 compactar");
        a << QStringLiteral("F9 relatório");
        return a.join(QStringLiteral("   "));
    }
    if (FModo == TModoPainel::mpAtualizacao) return QStringLiteral("Não feche o sistema até terminar");
    return QStringLiteral("Esc sair");
}

void TfrmAcesso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1F, 0x38, 0x64));
    g.setColorAt(1, QColor(0x35, 0x61, 0x8C));
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, 343, height()), g);
    p.setPen(Qt::white);
    p.setFont(FonteDoTexto(22, true));
    p.drawText(QRect(24, 40, 300, 40), Qt::AlignLeft, QStringLiteral("Sistema DEZ Arerav"));
    // The plain login has no title. While loading, the fixed text replaces FTitulo, which must
    // still be non-empty for this block to run at all.
    if (!FTitulo.isEmpty() && (FModo != TModoPainel::mpAbertura || m_carga.Ativo())) {
        p.setPen(QColor(0x21, 0x25, 0x29));
        p.setFont(FonteDoTexto(20, true));
        p.drawText(QRect(383, 10, width() - 400, 30), Qt::AlignLeft, m_carga.Ativo() ? QStringLiteral("Carregando o sistema") : FTitulo);
        p.setFont(FonteDoTexto(13));
        p.setPen(Cinza);
        p.drawText(QRect(383, 38, width() - 400, 20), Qt::AlignLeft, FSubtitulo);
    }
    // Runs once the whole window is on the screen, not inside its painting.
    if (FModo == TModoPainel::mpAbertura && !m_carga.Ativo() && !FFaceAquecida) {
        // Marked before the timer starts, so the paints that happen during the wait do not start
        // more timers.
        FFaceAquecida = true;
        QTimer::singleShot(AquecerDepoisMs, this, [this] { AquecerFaceDeCarregamento(); });
    }
    // The exchange empties the member before the function is queued, so it runs once, and a paint
    // it causes does not queue it again.
    if (FAposPrimeiroDesenho) QTimer::singleShot(0, this, std::exchange(FAposPrimeiroDesenho, {}));
}

// The loading face's texts drawn once off the screen while the login waits
// for the user: their fonts and glyphs are ready when the Enter paints them.
// A user who types at once is there before the wait's timer: the password's
// check then gives the time (nothing of the face is shown by this).
void TfrmAcesso::AquecerFaceDeCarregamento() {
    // The timer and the password check both lead here, and the first to arrive does the work.
    // FFaceAquecida says that the timer was started, this flag that the drawing was done.
    if (m_carga.Ativo() || FFacePintadaFora) return;
    FFacePintadaFora = true;
    m_progresso->ensurePolished();
    QImage imagem(m_progresso->size(), QImage::Format_RGB32);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QStringList textos = TCarregamento::NomesDasEtapas();
    textos << QStringLiteral("Carregando o sistema") << QStringLiteral("Servidor: ") + TextoServidor()
           << QStringLiteral("0123456789 ,.:·s");
    // These sizes and weights repeat those used for the loading face in paintEvent and
    // PintarCarregamento. A font changed there and not here would be prepared for nothing.
    for (const QFont& fonte : {FonteDoTexto(20, true), FonteDoTexto(13), FonteDoTexto(13, true), FonteDoTexto(11)}) {
        p.setFont(fonte);
        for (const QString& t : textos) p.drawText(QPoint(0, 20), t);
    }
}

// Draws the update from the FMig members, each text at a fixed height, so a line that is absent
// leaves its space empty and does not move the others.
void TfrmAcesso::PintarAtualizacao(QPainter& p, const QRect& r) {
    const int w = std::min(300, r.width());
    p.setPen(Qt::NoPen);
    p.setBrush(Trilha);
    p.drawRoundedRect(QRect(0, 0, w, 6), 3, 3);
    // A total of 0, before the number of updates is known, gives an empty bar and avoids the
    // division by zero.
    const double fracao = FMigTotal > 0 ? double(FMigAtual) / FMigTotal : 0.0;
    p.setBrush(FModo == TModoPainel::mpFalhou ? Vermelho : Azul);
    // Step 3 of 12 over 300 pixels gives 75. The minimum of 10 keeps a visible rounded start at
    // step 0.
    p.drawRoundedRect(QRect(0, 0, std::max(10, int(w * fracao)), 6), 3, 3);
    p.setPen(QColor(0x21, 0x25, 0x29));
    p.setFont(FonteDoTexto(13, true));
    p.drawText(QPoint(0, 22 + 12), FMigTotal < 1 ? QStringLiteral("Preparando a atualização")
                                                : QStringLiteral("Atualização %1 de %2").arg(FMigAtual).arg(FMigTotal));
    p.setFont(FonteDoTexto(12));
    p.drawText(QPoint(0, 44 + 12), p.fontMetrics().elidedText(Achatar(FMigNome), Qt::ElideRight, w));
    // Minutes and seconds with two digits each: 125 seconds show as 02:05. Nothing is drawn before
    // the first second.
    if (FMigSegundos > 0)
        p.drawText(QPoint(0, 64 + 12), QStringLiteral("Tempo decorrido: %1:%2").arg(FMigSegundos / 60, 2, 10, QLatin1Char('0'))
                                           .arg(FMigSegundos % 60, 2, 10, QLatin1Char('0')));
    if (!FMigFalhas.isEmpty()) {
        int erros = 0;
        for (const QString& l : FMigFalhas) erros += l.startsWith(QLatin1Char('E'));
        p.setFont(FonteDoTexto(12, true));
        p.setPen(erros == 0 ? Ambar : Vermelho);
        // With warnings alone the title counts all the entries; with at least one error it counts
        // the errors, although the rows below still list both kinds.
        p.drawText(QPoint(0, 84 + 12), erros == 0 ? QStringLiteral("%1 aviso(s) - nada deixou de ser aplicado:").arg(FMigFalhas.size())
                                                  : QStringLiteral("%1 falha(s) nesta atualização:").arg(erros));
        p.setFont(FonteDoTexto(11));
        for (int i = 0; i < FMigFalhas.size() && i < 7; ++i) {
            const int y = 102 + 12 + i * 15;
            // There is room for seven rows. Seven messages are all shown; with ten, six are shown
            // and the seventh row says that there are 4 more.
            if (i == 6 && FMigFalhas.size() > 7) {
                p.setPen(Cinza);
                p.drawText(QPoint(0, y), QStringLiteral("e mais %1 - veja o relatório (F9)").arg(FMigFalhas.size() - 6));
                break;
            }
            p.setPen(FMigFalhas[i].startsWith(QLatin1Char('E')) ? Vermelho : Ambar);
            p.drawText(QPoint(0, y), p.fontMetrics().elidedText(FMigFalhas[i].mid(2), Qt::ElideRight, w));
        }
    }
    p.setPen(Cinza);
    p.setFont(FonteDoTexto(12));
    p.drawText(QRect(0, r.height() - 24, w, 20), Qt::AlignCenter, TextoDosAtalhos());
}

// The band of the loading face where step n's detail line is drawn.
QRect TfrmAcesso::LinhaDoDetalhe(int n, int largura) { return QRect(0, AlturaDaEtapa(n) + 16, largura, 18); }

// Top of step n, 34 pixels apart: 24 for step 1 and 126 for step 4. Asking for step 5 gives 160,
// the bottom of the list, and PintarCarregamento uses it that way.
int TfrmAcesso::AlturaDaEtapa(int n) { return 24 + (n - 1) * 34; }

void TfrmAcesso::PintarCarregamento(QPainter& p, const QRect& r) {
    const int w = std::min(300, r.width());
    // The painter's clip tells which part is being repainted, so that a new detail text does not
    // redraw the bar and the other steps. With no clip the whole area is drawn.
    const QRect regiao = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : r;
    if (regiao.intersects(QRect(0, 0, w, 6))) {
        p.setPen(Qt::NoPen);
        p.setBrush(Trilha);
        p.drawRoundedRect(QRect(0, 0, w, 6), 3, 3);
        p.setBrush(Azul);
        p.drawRoundedRect(QRect(0, 0, std::max(10, int(w * m_carga.Fracao())), 6), 3, 3);
    }
    for (int i = 1; i <= 4; ++i) {
        const int y = AlturaDaEtapa(i);
        // The detail band of step 2 covers 74 to 91 and its row 58 to 91, so a repaint of that
        // band skips the other three steps.
        if (!regiao.intersects(QRect(0, y, r.width(), 34))) continue;
        const int estado = m_carga.Estado(i);
        const QRect bola(0, y, 16, 16);
        // State 2 is a finished step, with a check mark and its time; 1 is the current one, with a
        // dot, bold name and detail; any other value draws an empty grey circle.
        if (estado == 2) {
            p.setPen(Qt::NoPen);
            p.setBrush(Verde);
            p.drawEllipse(bola);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(4, y + 8, 7, y + 11);
            p.drawLine(7, y + 11, 12, y + 5);
        } else {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(estado == 1 ? Azul : QColor(0xC6, 0xCF, 0xD9), 2));
            p.drawEllipse(bola.adjusted(1, 1, -1, -1));
            if (estado == 1) {
                p.setBrush(Azul);
                p.drawEllipse(bola.adjusted(5, 5, -5, -5));
            }
        }
        p.setPen(estado == 1 ? QColor(0x1F, 0x38, 0x64) : QColor(0x21, 0x25, 0x29));
        p.setFont(FonteDoTexto(13, estado == 1));
        p.drawText(QPoint(26, y + 13), TCarregamento::NomesDasEtapas()[i - 1]);
        // Short steps show no time. A duration of 1500 appears as "1.5 s" in grey, and from 5000
        // on the text is red.
        if (estado == 2 && m_carga.Duracao(i) >= 300) {
            p.setPen(m_carga.Duracao(i) >= 5000 ? Vermelho : Cinza);
            p.drawText(QRect(0, y, w, 16), Qt::AlignRight, QStringLiteral("%1 s").arg(m_carga.Duracao(i) / 1000.0, 0, 'f', 1));
        }
        if (estado == 1 && !m_carga.DetalheAtual().isEmpty()) {
            p.setPen(Cinza);
            p.setFont(FonteDoTexto(11));
            p.drawText(QPoint(26, y + 28), m_carga.DetalheAtual());
        }
    }
    // Everything below the steps starts at 160. The detail band of step 4 ends at 159, so a detail
    // repaint returns here without redrawing the server line.
    if (!regiao.intersects(QRect(0, AlturaDaEtapa(5), r.width(), r.height()))) return;
    p.setPen(Cinza);
    p.setFont(FonteDoTexto(11));
    p.drawText(QPoint(0, 186), QStringLiteral("Servidor: ") + TextoServidor());
    // Without a positive earlier time there is nothing to compare with, and the line is left out.
    if (m_carga.Anterior() > 0)
        p.drawText(QPoint(0, 201), QStringLiteral("Abertura anterior: %1 s").arg(m_carga.Anterior() / 1000.0, 0, 'f', 1));
}
