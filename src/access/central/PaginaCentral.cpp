/*
 * Builds the centre's pages and moves values between option rows and the columns they are bound
 * to. A page's constructor adds tabs, then cards, then rows, each resting on the last container
 * made, and the rows gather in m_campos. Once the rows have their queries, Preparar connects the
 * controls and Carregar fills them. From then on a user's change runs through Escrever into the
 * query's edit buffer, while picked paths take PorTextoNoCampo; both end in AoMudar. The
 * m_carregando flag keeps a load from being taken for typing.
 */
#include "access/central/PaginaCentral.h"

#include "access/config/ConfiguracoesController.h"
#include "core/data/ConsultaCompartilhada.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include <QTabWidget>
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Opcoes.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kTopoDoCartao = 40, kMargem = 14;

// The program's own pickers: a folder picker lets the user create a folder and type a path.
QString EscolherComODialogo(QWidget* dono, const TPedidoDisco& p) {
    if (p.pasta) return QFileDialog::getExistingDirectory(dono, p.titulo, p.inicio, QFileDialog::ShowDirsOnly);
    return QFileDialog::getOpenFileName(dono, p.titulo, p.inicio, p.filtro);
}

// Accepts the line edit itself or a control that contains one, and gives null for a null control
// or one without a line edit. Callers test the result.
QLineEdit* EditDe(QWidget* controle) {
    if (auto e = qobject_cast<QLineEdit*>(controle)) return e;
    return controle ? controle->findChild<QLineEdit*>() : nullptr;
}

// The text a typed number is stored as: the column's own value when it is the
// same number, so typing "5" over "5.00" is no change.
QVariant NumeroDigitado(const QString& texto, const QVariant& original, bool inteiro) {
    const QString t = texto.trimmed();
    // An emptied field becomes an invalid QVariant, not zero.
    if (t.isEmpty()) return {};
    const QString ponto = QString(t).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = ponto.toDouble(&ok);
    // The validators let a half-typed "-" or "," through; such text is handed on as it stands.
    if (!ok) return t;
    if (original.isValid() && !original.isNull()) {
        const double o = TCampo(QString(), original).ComoDouble();
        // qFuzzyCompare is relative and unfit for values at zero, hence the 1.0 added to both
        // sides. With 5.00 stored and "5" typed it compares 6 with 6 and the stored value goes
        // back.
        if (qFuzzyCompare(1.0 + o, 1.0 + v)) return original;
    }
    if (inteiro) return static_cast<qint64>(v);
    // The decimal is read from the text and not from the double, so "0.1" keeps its exact digits.
    const std::optional<Decimal> d = Decimal::Ler(ponto);
    return d ? QVariant::fromValue(*d) : QVariant(t);
}
}

TPainelBS* RodapeDaJanela(QWidget* janela) {
    auto* rodape = new TPainelBS(janela);
    rodape->SetCorFundo(Neutro::Rodape);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    return rodape;
}

TCaixaCampo* CaixaDeCampo(QWidget* edit) {
    TCaixaCampo* c = EnvolverEmCaixa(edit);
    c->setFixedHeight(34);
    return c;
}

TColunaDeCartoes::TColunaDeCartoes(QWidget* pai) : QWidget(pai) {}

// The resize filter goes only on a group that is already inside w, so a card must have its option
// group before it is added here.
void TColunaDeCartoes::Adicionar(QWidget* w) {
    m_itens.append(w);
    if (auto g = w->findChild<TGrupoOpcoesBS*>()) g->installEventFilter(this);
    Arrumar();
}

void TColunaDeCartoes::Arrumar() {
    // Placing a group resizes it, which comes back through eventFilter; the flag stops that from
    // starting a second layout inside this one.
    if (m_arrumando) return;
    m_arrumando = true;
    // Below 300 pixels the cards stop shrinking: the narrowest card is 300 - 28 = 272 pixels wide.
    const int largura = std::max(width(), 300) - 2 * kMargem;
    int y = kMargem;
    for (QWidget* w : m_itens) {
        // A hidden item takes no space, and the next one moves up into its place.
        if (w->isHidden()) continue;
        if (auto g = w->findChild<TGrupoOpcoesBS*>()) {
            g->setGeometry(kMargem, kTopoDoCartao, largura - 2 * kMargem, std::max(g->height(), 10));
            // The width is set first and the group realigned after it, because the card's height
            // below is taken from the group's resulting height. A group 100 high gives a card of
            // 40 + 100 + 14 = 154.
            g->Realinhar();
            w->setGeometry(kMargem, y, largura, kTopoDoCartao + g->height() + kMargem);
        } else {
            // Wrapped labels get the height their text needs at this width; widgets without a
            // height for width fall back to their size hint.
            const int h = w->heightForWidth(largura) > 0 ? w->heightForWidth(largura) : w->sizeHint().height();
            w->setGeometry(kMargem, y, largura, h);
        }
        y += w->height() + 12;
    }
    // The scroll area resizes this column to its viewport, so the minimum height is what makes it
    // scroll when the cards are taller.
    setMinimumHeight(y);
    m_arrumando = false;
}

void TColunaDeCartoes::resizeEvent(QResizeEvent*) { Arrumar(); }

bool TColunaDeCartoes::eventFilter(QObject* o, QEvent* e) {
    // A group can change height without the column being resized, and the cards under it must then
    // move. The event itself still goes on to the group.
    if (e->type() == QEvent::Resize && !m_arrumando) Arrumar();
    return QWidget::eventFilter(o, e);
}

TPaginaCentral::TPaginaCentral(const QString& titulo, QWidget* pai) : QWidget(pai), m_titulo(titulo) {
    setObjectName(titulo);
    // The default picker can be replaced from outside, since the member is public; window() is
    // asked at each call, so the dialog belongs to the window the page is in by then.
    EscolherNoDisco = [this](const TPedidoDisco& p) { return EscolherComODialogo(window(), p); };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    m_abas = new TAbasBS(this);
    m_abas->SetEstilo(eaSublinha);
    m_abas->setFixedHeight(40);
    m_abas->SetRecuo(14);
    m_pilha = new QStackedWidget(this);
    caixa->addWidget(m_abas);
    caixa->addWidget(m_pilha, 1);
    // Tab strip and stack are tied by index alone, so both must receive their tabs in the same
    // order, as NovaAba does.
    connect(m_abas, &TAbasBS::OnTrocar, this, [this] { m_pilha->setCurrentIndex(m_abas->Indice()); });
}

// Opens a new tab and makes it the target of the next NovoCartao. The returned scroll area is the
// widget SomenteLeitura expects.
QWidget* TPaginaCentral::NovaAba(const QString& titulo, const QString& escopo) {
    auto* rolagem = new QScrollArea(m_pilha);
    rolagem->setObjectName(QStringLiteral("aba:") + titulo);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* coluna = new TColunaDeCartoes;
    coluna->setObjectName(QStringLiteral("conteudo:") + titulo);
    rolagem->setWidget(coluna);
    auto* lbEscopo = new QLabel(escopo, coluna);
    // SomenteLeitura finds the label by this name to replace the scope with the reason for the
    // lock.
    lbEscopo->setObjectName(QStringLiteral("lbEscopo"));
    lbEscopo->setWordWrap(true);
    lbEscopo->setStyleSheet(QStringLiteral("color: #6C757D;"));
    coluna->Adicionar(lbEscopo);
    m_pilha->addWidget(rolagem);
    m_abas->Adicionar(titulo);
    m_conteudos.append(rolagem);
    m_conteudo = coluna;
    // Cards belong to one tab, so the previous tab's group is dropped; a NovoCartao must follow
    // before any row is added.
    m_grupo = nullptr;
    return rolagem;
}

// Needs a tab opened by NovaAba, because the cast relies on m_conteudo being its column. The new
// group receives the rows added next.
TGrupoOpcoesBS* TPaginaCentral::NovoCartao(const QString& titulo, int colunas) {
    auto* coluna = static_cast<TColunaDeCartoes*>(m_conteudo);
    auto* cartao = new TPainelBS(coluna);
    cartao->ComoCartao(Neutro::Pagina);
    cartao->SetRaio(8);
    cartao->SetCorBorda(Neutro::Linha);
    auto* rotulo = new QLabel(titulo, cartao);
    rotulo->setFont(FonteDoTexto(13, true));
    rotulo->setGeometry(kMargem, 10, 700, 24);
    m_grupo = new TGrupoOpcoesBS(cartao);
    m_grupo->SetColunas(colunas);
    m_grupo->SetDicasEmBalao(false);
    // Added only now, with the group in place, so that the column can find it and watch its size.
    coluna->Adicionar(cartao);
    return m_grupo;
}

// The returned reference lets a page adjust the row just made, but the next append may move the
// list's elements; use it before adding another row.
TCampoCentral& TPaginaCentral::Adicionar(TCampoCentral c) {
    m_campos.append(c);
    return m_campos.last();
}

// The box starts with the "S" and "N" of TCampoCentral as its stored values; a page can change
// ligado and desligado through the returned reference.
TCampoCentral& TPaginaCentral::Marcar(const QString& titulo, const QString& fonte, const QString& campo,
                                      const QString& dica) {
    auto* o = new TOpcaoBS(m_grupo);
    o->SetTitulo(titulo);
    o->SetDica(dica);
    o->SetTermos(campo.toLower());
    auto* caixa = new QCheckBox(o);
    caixa->setObjectName(campo);
    return Adicionar({o, caixa, fonte, campo, TTipoCampoCentral::Marcar});
}

TCampoCentral& TPaginaCentral::Texto(const QString& titulo, const QString& fonte, const QString& campo,
                                     const QString& dica, TTipoCampoCentral tipo) {
    auto* o = new TOpcaoBS(m_grupo);
    o->SetTitulo(titulo);
    o->SetDica(dica);
    o->SetTermos(campo.toLower());
    auto* edit = new QLineEdit(o);
    edit->setObjectName(campo);
    // Only the display is masked; the text is loaded and written like that of any other text row.
    if (tipo == TTipoCampoCentral::Senha) edit->setEchoMode(QLineEdit::Password);
    // The validators filter what is typed, not what setText puts in, so a loaded value is shown
    // even when it would not match.
    if (tipo == TTipoCampoCentral::Numero)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    if (tipo == TTipoCampoCentral::Decimal)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*[.,]?\\d*")), edit));
    if (tipo == TTipoCampoCentral::DecimalComSinal)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*[.,]?\\d*")), edit));
    CaixaDeCampo(edit);
    o->SetLarguraCampo(tipo == TTipoCampoCentral::Texto || tipo == TTipoCampoCentral::Senha ? 320 : 140);
    return Adicionar({o, edit, fonte, campo, tipo});
}

TCampoCentral& TPaginaCentral::Memo(const QString& titulo, const QString& fonte, const QString& campo,
                                    const QString& dica) {
    auto* o = new TOpcaoBS(m_grupo);
    o->SetTitulo(titulo);
    o->SetDica(dica);
    o->SetTermos(campo.toLower());
    auto* memo = new QPlainTextEdit(o);
    memo->setObjectName(campo);
    // Tab moves on to the next control, so the memo's text gets no tab characters from the
    // keyboard.
    memo->setTabChangesFocus(true);
    memo->resize(320, 64);
    EnvolverEmCaixa(memo);
    o->SetLarguraCampo(420);
    return Adicionar({o, memo, fonte, campo, TTipoCampoCentral::Memo});
}

TCampoCentral& TPaginaCentral::Data(const QString& titulo, const QString& fonte, const QString& campo,
                                    const QString& dica) {
    auto* o = new TOpcaoBS(m_grupo);
    o->SetTitulo(titulo);
    o->SetDica(dica);
    o->SetTermos(campo.toLower());
    auto* data = new TCampoData(o);
    data->setObjectName(campo);
    data->setFixedHeight(34);
    o->SetLarguraCampo(160);
    return Adicionar({o, data, fonte, campo, TTipoCampoCentral::Data});
}

// Works on fields wrapped in a TCaixaCampo; for any other control no button is made.
void TPaginaCentral::BotaoNoCampo(TCampoCentral& c, const QString& dica, std::function<void(TCampoCentral&)> aoClicar) {
    auto* caixa = qobject_cast<TCaixaCampo*>(c.controle->parentWidget());
    if (!caixa) return;
    auto* botao = new TBotaoIcone;
    botao->setObjectName(QStringLiteral("bt") + c.campo);
    botao->SetGlifo(QString(QChar(0xE712)));   // the ellipsis: "choose..."
    botao->SetGlifoAlt(QStringLiteral("..."));
    botao->setToolTip(dica);
    botao->resize(28, 26);
    caixa->PorAcessorio(botao, 28);
    // The column name is captured instead of the reference, because rows added later may move the
    // elements of m_campos. CampoDe finds the row again at the click.
    const QString campo = c.campo;
    connect(botao, &TBotaoIcone::clicked, this, [this, campo, aoClicar] {
        if (TCampoCentral* alvo = CampoDe(campo); alvo && alvo->opcao->isEnabled()) aoClicar(*alvo);
    });
}

TCampoCentral& TPaginaCentral::Pasta(const QString& titulo, const QString& fonte, const QString& campo,
                                     const QString& dica) {
    TCampoCentral& c = Texto(titulo, fonte, campo, dica);
    c.opcao->SetTermos(campo.toLower() + QStringLiteral(" pasta"));
    TPedidoDisco pedido;
    // TPedidoDisco asks for a folder by default, and the empty start falls back to the program's
    // folder in EscolherNoCampo.
    pedido.titulo = QStringLiteral("Escolha a pasta");
    BotaoNoCampo(c, QStringLiteral("Escolher a pasta"),
                 [this, pedido](TCampoCentral& alvo) { EscolherNoCampo(alvo.campo, pedido, QStringLiteral("Pasta")); });
    return c;
}

// The request goes to the picker as given, so the caller must set pasta to false to get a file
// dialog.
TCampoCentral& TPaginaCentral::Arquivo(const QString& titulo, const QString& fonte, const QString& campo,
                                       const TPedidoDisco& pedido, const QString& aviso, const QString& dica) {
    TCampoCentral& c = Texto(titulo, fonte, campo, dica);
    BotaoNoCampo(c, pedido.titulo,
                 [this, pedido, aviso](TCampoCentral& alvo) { EscolherNoCampo(alvo.campo, pedido, aviso); });
    return c;
}

// Takes the request by value, because the start folder is worked out anew for each click.
void TPaginaCentral::EscolherNoCampo(const QString& campo, TPedidoDisco pedido, const QString& aviso) {
    TCampoCentral* c = CampoDe(campo);
    if (!c || !c->consulta || !c->consulta->Ativa() || c->consulta->Eof()) return;
    const QString atual = c->consulta->Campo(campo).ComoTexto().trimmed();
    // Kept before inicio is overwritten below, as the fallback when the current value leads
    // nowhere.
    const QString padrao = pedido.inicio.isEmpty() ? PastaDoPrograma::Caminho() : pedido.inicio;
    // A file row opens in the folder of its current file: "C:/dados/a.png" starts in "C:/dados".
    // If that folder does not exist, the fallback is used.
    pedido.inicio = pedido.pasta ? atual : QFileInfo(atual).absolutePath();
    if (atual.isEmpty() || !QFileInfo(pedido.inicio).isDir()) pedido.inicio = padrao;
    const QString escolhido = EscolherNoDisco ? EscolherNoDisco(pedido) : QString();
    // A cancelled dialog gives an empty path and leaves the column as it was.
    if (escolhido.isEmpty()) return;
    try {
        // Qt's dialogs return forward slashes; the column gets the platform's own separators. A
        // path too long for the column raises here and ends in the message below.
        PorTextoNoCampo(c->fonte, campo, QDir::toNativeSeparators(escolhido));
    } catch (const std::exception& e) {
        Avisar(aviso, MensagemDaExcecao(e));
    }
}

// Limits the field to letters and digits, so punctuation cannot be typed, and turns the letters
// into capitals. It belongs in the page's constructor, before Preparar connects the binding.
void TPaginaCentral::SoDocumento(TCampoCentral& c) {
    QLineEdit* edit = EditDe(c.controle);
    if (!edit) return;
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), edit));
    // Connected before the binding, so the column gets the upper-cased text.
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        if (t == t.toUpper()) return;
        const int pos = edit->cursorPosition();
        // setText does not emit textEdited, so this cannot call itself again, but it moves the
        // cursor to the end; the saved position puts it back.
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
    });
}

// Allows up to the given number of digits, and fewer or none as well: 14 gives the pattern
// \d{0,14}.
void TPaginaCentral::SoDigitos(TCampoCentral& c, int digitos) {
    if (QLineEdit* edit = EditDe(c.controle))
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digitos)), edit));
}

void TPaginaCentral::NomeAoLado(TCampoCentral& c, const QString& aTabela, const QString& aColunaNome) {
    const TNomeDoCodigo n{c.campo, aTabela, aColunaNome};
    m_nomes.append(n);
    // textChanged also fires when Carregar sets the text, so the name follows loaded codes as well
    // as typed ones.
    if (QLineEdit* edit = EditDe(c.controle))
        connect(edit, &QLineEdit::textChanged, this, [this, n] { MostrarNomeDoCodigo(n); });
}

void TPaginaCentral::MostrarNomesDosCodigos() {
    for (const TNomeDoCodigo& n : m_nomes) MostrarNomeDoCodigo(n);
}

// Shows beside the row the name its code stands for. Text that is not a whole number, the empty
// field included, clears the badge; a code without a record gets a notice in the danger colour.
void TPaginaCentral::MostrarNomeDoCodigo(const TNomeDoCodigo& n) {
    TCampoCentral* c = CampoDe(n.campo);
    QLineEdit* edit = c ? EditDe(c->controle) : nullptr;
    // Text changes that come before Preparar end here, as there is no controller to ask yet.
    if (!edit || !m_controlador) return;
    bool ok = false;
    const qint64 codigo = edit->text().trimmed().toLongLong(&ok);
    QString selo;
    TCorBS cor = cbSecondary;
    if (ok) {
        try {
            const std::optional<QString> nome = m_controlador->DadosCentral().NomeDoCodigo(n.tabela, n.coluna, codigo);
            selo = nome ? *nome : QStringLiteral("Código não encontrado");
            if (!nome) cor = cbDanger;
        } catch (const std::exception& e) {
            // This runs while the user types, so a failed read is logged and leaves the badge
            // empty instead of opening a message.
            LogErro(QStringLiteral("Configuracao"), QStringLiteral("ler o nome do codigo"), MensagemDaExcecao(e));
            selo.clear();
        }
    }
    c->opcao->SetSeloCor(cor);
    c->opcao->SetSelo(selo);
}

// The row never enters m_campos, so it is neither loaded nor written, though Opcoes still returns
// it.
TOpcaoBS* TPaginaCentral::Nota(const QString& titulo, const QString& texto) {
    auto* o = new TOpcaoBS(m_grupo);
    o->SetTitulo(titulo);
    o->SetDica(texto);
    o->SetOcupa(0);
    return o;
}

// Items and keys are matched by position, so both lists need the same order and length. Without
// keys the item texts themselves are stored.
TCampoCentral& TPaginaCentral::Lista(const QString& titulo, const QString& fonte, const QString& campo,
                                     const QStringList& itens, const QStringList& chaves, const QString& dica) {
    auto* o = new TOpcaoBS(m_grupo);
    o->SetTitulo(titulo);
    o->SetDica(dica);
    o->SetTermos(campo.toLower());
    auto* lista = new TCampoLista(o);
    lista->setObjectName(campo);
    lista->SetItens(itens);
    lista->setFixedHeight(34);
    o->SetLarguraCampo(260);
    TCampoCentral c{o, lista, fonte, campo, TTipoCampoCentral::Lista};
    c.chaves = chaves;
    return Adicionar(c);
}

// When resultado is given, it receives a label that belongs to the row; the caller writes to it
// but must not delete it.
TOpcaoBS* TPaginaCentral::Acao(const QString& titulo, const QString& legenda, const QString& dica,
                               std::function<void()> aoClicar, QLabel** resultado) {
    auto* o = new TOpcaoBS(m_grupo);
    o->SetTitulo(titulo);
    o->SetDica(dica);
    o->SetOcupa(0);
    auto* linha = new QWidget(o);
    auto* caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    auto* botao = CriarBotao(linha, legenda, dica, std::move(aoClicar), tmContorno, ebPrimario);
    botao->setObjectName(legenda);
    botao->setFixedHeight(34);
    // The kit's button sizes itself to its caption; the row's layout must not squeeze it.
    botao->setFixedWidth(std::max(botao->width(), QFontMetrics(botao->font()).horizontalAdvance(legenda) + 48));
    caixa->addWidget(botao);
    if (resultado) {
        *resultado = new QLabel(linha);
        (*resultado)->setWordWrap(true);
        caixa->addWidget(*resultado, 1);
    } else {
        caixa->addStretch();
    }
    linha->setFixedHeight(38);
    return o;
}

QList<TOpcaoBS*> TPaginaCentral::Opcoes() const { return findChildren<TOpcaoBS*>(); }

// Matches on the column name alone, in any letter case, and returns the first row found, or null.
// The pointer holds only while no row is added.
TCampoCentral* TPaginaCentral::CampoDe(const QString& campo) {
    for (TCampoCentral& c : m_campos)
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Expects the rows' queries to be set already, as rows without one are left unconnected. The
// controller is stored first because the name lookups started by the load need it.
void TPaginaCentral::Preparar(TConfiguracoesController& aControlador, TDados& aDados, const TAbrirPorta& aAbrirPorta) {
    m_controlador = &aControlador;
    m_dados = &aDados;
    m_abrirPorta = aAbrirPorta;
    for (TCampoCentral& c : m_campos)
        if (c.consulta) Ligar(c);
    Carregar();
    // Setting a text equal to the one shown fires no textChanged, so the names are refreshed once
    // for all rows.
    MostrarNomesDosCodigos();
}

void TPaginaCentral::AplicarPermissao(const TPodeConfig&) {}

// The connections keep a pointer into m_campos, so every row must exist by now. EditDe is tried
// last because it also accepts a control that merely contains a line edit.
void TPaginaCentral::Ligar(TCampoCentral& c) {
    TCampoCentral* p = &c;
    if (auto caixa = qobject_cast<QCheckBox*>(c.controle))
        connect(caixa, &QCheckBox::toggled, this, [this, p](bool) { Escrever(*p); });
    else if (auto lista = qobject_cast<TCampoLista*>(c.controle))
        connect(lista, &TCampoLista::OnTrocar, this, [this, p] { Escrever(*p); });
    else if (auto data = qobject_cast<TCampoData*>(c.controle))
        connect(data, &TCampoData::OnTrocar, this, [this, p] { Escrever(*p); });
    else if (auto memo = qobject_cast<QPlainTextEdit*>(c.controle))
        connect(memo, &QPlainTextEdit::textChanged, this, [this, p] { Escrever(*p); });
    else if (auto edit = EditDe(c.controle))
        connect(edit, &QLineEdit::textEdited, this, [this, p](const QString&) { Escrever(*p); });
}

void TPaginaCentral::Carregar() {
    // setChecked and setPlainText emit the same signals as the user's actions; without the flag,
    // Escrever would put the row into edit state just for being shown.
    m_carregando = true;
    for (TCampoCentral& c : m_campos) {
        if (!c.consulta) continue;
        const bool temLinha = c.consulta->Ativa() && !c.consulta->Eof();
        const QString v = temLinha ? c.consulta->Campo(c.campo).ComoTexto() : QString();
        c.opcao->setEnabled(temLinha || c.opcao->isEnabled());
        if (auto caixa = qobject_cast<QCheckBox*>(c.controle)) {
            // Spaces and letter case are ignored, so "s " counts as checked; NULL or any other
            // value leaves the box unchecked.
            caixa->setChecked(v.trimmed().compare(c.ligado, Qt::CaseInsensitive) == 0);
        } else if (auto lista = qobject_cast<TCampoLista*>(c.controle)) {
            const QStringList valores = c.chaves.isEmpty() ? lista->Itens() : c.chaves;
            // A stored value that is not in the list gives index -1, which selects no item.
            lista->SetItemIndex(valores.indexOf(v.trimmed()));
        } else if (auto data = qobject_cast<TCampoData*>(c.controle)) {
            const QDate d = temLinha ? c.consulta->Valor(c.campo).toDate() : QDate();
            if (d.isValid()) data->SetData(d);
            else data->Limpar();
        } else if (auto memo = qobject_cast<QPlainTextEdit*>(c.controle)) {
            // Setting an equal text again would throw away the cursor position and the undo
            // history.
            if (memo->toPlainText() != v) memo->setPlainText(v);
        } else if (auto edit = EditDe(c.controle)) {
            if (edit->text() != v) edit->setText(v);
        }
    }
    m_carregando = false;
}

// Reads the control and not the signal's argument, so it gets the text after SoDocumento has
// capitalised it.
void TPaginaCentral::Escrever(TCampoCentral& c) {
    if (m_carregando || !c.consulta || !c.consulta->Ativa()) return;
    TConsultaCompartilhada& q = *c.consulta;
    // The installation's technical responsible may have no row yet: the first
    // value typed appends it (numbered and filled by the data module).
    if (q.Vazia() && !q.EmEdicao() && c.fonte.compare(QStringLiteral("dsRespTecnico"), Qt::CaseInsensitive) == 0) q.Inserir();
    // Without a current row there is nothing to edit, unless the insert above has just opened one.
    if (q.Eof() && !q.EmEdicao()) return;
    QVariant valor;
    if (auto caixa = qobject_cast<QCheckBox*>(c.controle)) {
        valor = caixa->isChecked() ? c.ligado : c.desligado;
    } else if (auto lista = qobject_cast<TCampoLista*>(c.controle)) {
        const int i = lista->ItemIndex();
        const QStringList valores = c.chaves.isEmpty() ? lista->Itens() : c.chaves;
        // With the keys "0" and "1", choosing the second item stores "1"; no selection stores
        // NULL.
        valor = i >= 0 && i < valores.size() ? QVariant(valores[i]) : QVariant();
    } else if (auto data = qobject_cast<TCampoData*>(c.controle)) {
        valor = data->Vazio() || !data->Data().isValid() ? QVariant() : QVariant(data->Data());
    } else if (auto memo = qobject_cast<QPlainTextEdit*>(c.controle)) {
        const QVariant original = q.EmEdicao() ? q.ValorOriginal(c.campo) : q.Valor(c.campo);
        const QString t = memo->toPlainText();
        // A column that was NULL stays NULL when its text is typed and erased again; one that held
        // text becomes an empty string.
        valor = t.isEmpty() && original.isNull() ? QVariant() : QVariant(t);
    } else if (auto edit = EditDe(c.controle)) {
        const bool numero = c.tipo == TTipoCampoCentral::Numero || c.tipo == TTipoCampoCentral::Decimal ||
                            c.tipo == TTipoCampoCentral::DecimalComSinal;
        // During an edit the comparison must be with the value from before it, so that typing the
        // old number again restores the original.
        const QVariant original = q.EmEdicao() ? q.ValorOriginal(c.campo) : q.Valor(c.campo);
        valor = numero ? NumeroDigitado(edit->text(), original, c.tipo == TTipoCampoCentral::Numero)
                       : (edit->text().isEmpty() && original.isNull() ? QVariant() : QVariant(edit->text()));
    }
    // An edit or insert already open is kept, so changes to several columns gather in the same
    // buffer.
    if (!q.EmEdicao()) q.Editar();
    q.Definir(c.campo, valor);
    // Called after the value is in the buffer, so a listener that counts pending changes already
    // sees this one.
    if (AoMudar) AoMudar();
}

// Sets a column from code instead of from its control. Without a controller, a current row or the
// column itself it does nothing and reports nothing.
void TPaginaCentral::PorTextoNoCampo(const QString& fonte, const QString& campo, const QString& texto) {
    if (!m_controlador) return;
    TDmConfiguracoes& dm = m_controlador->DadosCentral();
    TConsultaCompartilhada* q = dm.ConsultaDoFonte(fonte);
    if (!q || !q->Ativa() || q->Eof() || !q->TemCampo(campo)) return;
    const int tamanho = dm.TamanhoDoTexto(q->Tabela(), campo);
    // Checked before the row enters edit state, so a refusal changes nothing. A text of 120
    // characters for a column of 100 raises a message with both numbers; a size of zero or less
    // means no check.
    if (tamanho > 0 && texto.size() > tamanho)
        throw Excecao(m_inicioLongo + QString::number(texto.size()) + QStringLiteral(" caracteres, e este campo guarda até ") +
                      QString::number(tamanho) + m_fimLongo);
    if (!q->EmEdicao()) q->Editar();
    q->Definir(campo, texto);
    // The control did not cause this change, so the rows are loaded again to show it.
    Carregar();
    if (AoMudar) AoMudar();
}

// The widget may sit at any depth inside a tab; one that is not on this page changes nothing.
void TPaginaCentral::MostrarAbaDe(QWidget* w) {
    for (int i = 0; i < m_conteudos.size(); ++i)
        if (m_conteudos[i]->isAncestorOf(w)) {
            m_abas->SetIndice(i);
            m_pilha->setCurrentIndex(i);
            if (auto r = qobject_cast<QScrollArea*>(m_conteudos[i])) r->ensureWidgetVisible(w);
        }
}

// Call it after Preparar: the columns are protected through the controller, and before that only
// the controls would be disabled.
void TPaginaCentral::SomenteLeitura(QWidget* aba, const QString& motivo) {
    // The save refuses a change to these columns too, not only the window.
    if (m_controlador)
        for (const TCampoCentral& c : m_campos)
            if (c.consulta && c.opcao && aba->isAncestorOf(c.opcao)) m_controlador->Proteger(c.consulta, c.campo, motivo);
    // Goes through the widgets and not m_campos, so rows that have no column, such as those of
    // Acao and Nota, are disabled too.
    for (TOpcaoBS* o : aba->findChildren<TOpcaoBS*>()) o->setEnabled(false);
    for (TBotaoBS* b : aba->findChildren<TBotaoBS*>()) b->setEnabled(false);
    if (auto l = aba->findChild<QLabel*>(QStringLiteral("lbEscopo"))) l->setText(motivo);
}
