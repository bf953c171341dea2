/*
 * Edits one company's record and lists the companies of the database. The register window keeps
 * its row in a query that stays in insert or edit state, and copies values between row and
 * controls through maps keyed by column name: ParaATela fills the screen, DaTela reads it back.
 * Lookups and saving call DaTela first, so they work on what is on screen, and nothing reaches the
 * database before Gravar posts the row in the window's own transaction. The list window builds its
 * SQL from the current column, direction and search text, opens the register for a new or chosen
 * code, and searches again when it returns.
 */
#include "access/frmEmpresa.h"

#include "access/central/PaginaCentral.h"
#include "core/data/ConsultaCompartilhada.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/data/Validacao.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("Empresa");

// Selects a single company by code. The constructor binds :C, and a code without a row leaves the
// query empty, which is then handled as a new company.
TDefinicaoConsulta DefinicaoDoRegistro() {
    TDefinicaoConsulta d;
    d.nome = QStringLiteral("qryEmpresa");
    d.sql = QStringLiteral("select * from EMPRESA where CODIGO = :C");
    d.tabela = QStringLiteral("EMPRESA");
    d.chave = QStringList{QStringLiteral("CODIGO")};
    return d;
}
}

// ---- Register ----

TfrmEmpresa::TfrmEmpresa(TDados& aDados, int aCodigo, QWidget* aDono)
    : QDialog(aDono), m_dados(aDados), m_tr(std::make_unique<TTransacao>(aDados.Conexao)) {
    // Consultas and EscolherImagem are held as functions and called when a lookup or the image
    // button runs, not here, so replacing either one after construction takes effect.
    Consultas = [] { return ConsultaCadastroDaInstalacao(); };
    EscolherImagem = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Escolha a logomarca"), PastaDoPrograma::Caminho(),
                                            QStringLiteral("Imagens (*.bmp *.png *.jpg *.jpeg);;Todos os arquivos (*)"));
    };
    setObjectName(QStringLiteral("frmEmpresa"));
    setWindowTitle(QStringLiteral("Dados da Empresa"));
    setFont(FonteDoTexto(12));
    resize(980, 620);
    auto* externa = new QVBoxLayout(this);
    externa->setContentsMargins(0, 0, 0, 0);
    externa->addWidget(CriarCabecalho(this, QStringLiteral("Dados da Empresa"),
                                      QStringLiteral("Identificação, endereço, contato e tipo de atividade da empresa. Os "
                                                     "campos com asterisco (*) são obrigatórios.")));
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(18, 14, 18, 14);
    g->setHorizontalSpacing(14);
    // Each field takes two grid rows, the label on the given row and the control on the next, so
    // the row numbers here go up in twos. TIPO passes no keys, so the text shown is also the value
    // stored.
    NovaLista(g, 0, 0, QStringLiteral("Tipo Pessoa *"), "TIPO", {QStringLiteral("FÍSICA"), QStringLiteral("JURÍDICA")}, {});
    NovoCampo(g, 0, 1, QStringLiteral("F2 | CPF/CNPJ *"), "CNPJ");
    NovoCampo(g, 0, 2, QStringLiteral("Inscrição Estadual"), "IE");
    NovoCampo(g, 2, 0, QStringLiteral("Razão Social *"), "RAZAO");
    NovoCampo(g, 2, 1, QStringLiteral("Nome Fantasia *"), "FANTASIA");
    NovoCampo(g, 2, 2, QStringLiteral("CNAE *"), "CNAE");
    NovoCampo(g, 4, 0, QStringLiteral("F2 | CEP *"), "CEP");
    NovoCampo(g, 4, 1, QStringLiteral("Endereço *"), "ENDERECO");
    NovoCampo(g, 4, 2, QStringLiteral("Número *"), "NUMERO");
    NovoCampo(g, 6, 0, QStringLiteral("Bairro *"), "BAIRRO");
    NovoCampo(g, 6, 1, QStringLiteral("Cidade *"), "CIDADE");
    NovoCampo(g, 6, 2, QStringLiteral("UF"), "UF");
    NovoCampo(g, 8, 0, QStringLiteral("Telefone *"), "FONE");
    NovoCampo(g, 8, 1, QStringLiteral("E-mail"), "EMAIL");
    NovaLista(g, 8, 2, QStringLiteral("Regime Tributário *"), "CRT",
              {QStringLiteral("SIMPLES NACIONAL"), QStringLiteral("EXCESSO SUBLIMITE"), QStringLiteral("NORMAL"),
               QStringLiteral("MEI")},
              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // Two parallel lists: the position of a segment's shown text in one must be the position of
    // its stored value in the other.
    QStringList segmentos, chaves;
    for (const auto& [mostrado, guardado] : RegrasEmpresa::Segmentos()) {
        segmentos << mostrado;
        chaves << guardado;
    }
    NovaLista(g, 10, 0, QStringLiteral("Informe o tipo de atividade da empresa"), "AUTOPECAS", segmentos, chaves);
    QLineEdit* contador = NovoCampo(g, 10, 1, QStringLiteral("Email Contador "), "EMAIL_CONTADOR");
    connect(contador, &QLineEdit::editingFinished, this, &TfrmEmpresa::ConferirContador);
    QLineEdit* softHouse = NovoCampo(g, 10, 2, QStringLiteral("CNPJ Software House"), "CNPJ_REPRESENTANTE");
    connect(softHouse, &QLineEdit::editingFinished, this, &TfrmEmpresa::ConferirCnpjSoftHouse);
    // A CNPJ is typed with digits and letters only.
    for (QLineEdit* e : {m_campos.value(QStringLiteral("CNPJ")), softHouse})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), e));
    g->addWidget(new QLabel(QStringLiteral("Logomarca"), this), 12, 0);
    auto* linhaLogo = new QWidget(this);
    auto* caixaLogo = new QHBoxLayout(linhaLogo);
    caixaLogo->setContentsMargins(0, 0, 0, 0);
    m_logo = new QLabel(linhaLogo);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setFixedSize(160, 90);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setStyleSheet(QStringLiteral("border: 1px solid #CED4DA; border-radius: 4px; color: #6C757D;"));
    caixaLogo->addWidget(m_logo);
    auto* botoesLogo = new QVBoxLayout;
    auto* escolher = CriarBotao(linhaLogo, QStringLiteral("Escolher imagem"), QStringLiteral("Carrega a logomarca de um arquivo de imagem"),
                                [this] {
                                    // An empty file name means the user gave up the choice, and
                                    // the present logo stays.
                                    const QString arquivo = EscolherImagem ? EscolherImagem() : QString();
                                    if (!arquivo.isEmpty()) CarregarLogo(arquivo);
                                },
                                tmContorno, ebPrimario);
    escolher->setObjectName(QStringLiteral("btLogo"));
    auto* limpar = CriarBotao(linhaLogo, QStringLiteral("Limpar Imagem"), QStringLiteral("Tira a logomarca"), [this] { LimparLogo(); },
                              tmContorno, ebSecundario);
    limpar->setObjectName(QStringLiteral("btLimparLogo"));
    botoesLogo->addWidget(escolher);
    botoesLogo->addWidget(limpar);
    botoesLogo->addStretch();
    caixaLogo->addLayout(botoesLogo);
    caixaLogo->addStretch();
    g->addWidget(linhaLogo, 13, 0, 1, 2);
    g->setRowStretch(14, 1);
    externa->addWidget(corpo, 1);
    auto* rodape = RodapeDaJanela(this);
    CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Gravar"), QStringLiteral("Grava a empresa"), [this] { Gravar(); }, fnGravar)
        ->setObjectName(QStringLiteral("btGravar"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("Buscar CNPJ"), QStringLiteral("Preenche pela consulta do CNPJ (F2 no CNPJ)"),
                       [this] { ConsultarCnpj(); }, fnConsultar)
        ->setObjectName(QStringLiteral("btCnpj"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("Buscar CEP"), QStringLiteral("Preenche o endereço pelo CEP (F2 no CEP)"),
                       [this] { ConsultarCep(); }, fnConsultar)
        ->setObjectName(QStringLiteral("btCep"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    externa->addWidget(rodape);

    // The query works inside the window's own transaction, apart from the rest of the program, so
    // it must not outlive m_tr.
    m_q = std::make_unique<TConsultaCompartilhada>(aDados.Conexao, *m_tr, nullptr, DefinicaoDoRegistro());
    m_q->Param(QStringLiteral("C")) = aCodigo;
    m_q->Abrir();
    // A negative code asks for a new company, as Novo does with -1. A code that no longer has a
    // row ends up here too and opens a blank record instead of failing.
    m_nova = aCodigo < 0 || m_q->Vazia();
    if (m_nova) {
        m_q->Inserir();
        RegrasEmpresa::PadroesDeNova(*m_q);
        // Code and person type are set after the general defaults, so they replace whatever
        // PadroesDeNova put in those columns.
        m_q->Definir(QStringLiteral("CODIGO"), m_dados.Numerador(QStringLiteral("EMPRESA"), QStringLiteral("CODIGO"), QString()));
        m_q->Definir(QStringLiteral("TIPO"), QStringLiteral("JURÍDICA"));
    } else {
        // Kept so that Gravar can tell whether the tax regime was changed in this window. It is
        // not set for a new company, where Gravar does not compare it.
        m_crtAntes = m_q->Campo(QStringLiteral("CRT")).ComoInteiro();
        // The row goes into edit state at once, because the logo buttons, the lookups and DaTela
        // write into it long before Gravar posts it.
        m_q->Editar();
    }
    ParaATela();
}

// The query goes first because it was built on *m_tr; then whatever the transaction still holds is
// undone. This runs after a save as well as after leaving without one.
TfrmEmpresa::~TfrmEmpresa() {
    m_q.reset();
    DesfazerEmSilencio(*m_tr);
}

// The column name serves as object name and as key in m_campos. ParaATela and DaTela use that key
// to reach the row, so it must be the exact name of a column of EMPRESA.
QLineEdit* TfrmEmpresa::NovoCampo(QGridLayout* g, int linha, int coluna, const QString& rotulo, const QString& campo) {
    g->addWidget(new QLabel(rotulo, this), linha, coluna);
    auto* e = new QLineEdit(this);
    e->setObjectName(campo);
    // Every text of the company is typed in upper case.
    connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // setText moves the cursor to the end, so the position is saved and put back. Typing "b"
        // between the letters of "AC" gives "AbC" with the cursor at 2; the text becomes "ABC" and
        // the cursor returns to 2. textEdited is not emitted by setText, so this does not call
        // itself again.
        if (t != t.toUpper()) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
    g->addWidget(CaixaDeCampo(e), linha + 1, coluna);
    m_campos.insert(campo, e);
    return e;
}

// Builds a list whose shown items and stored values are matched by position. In CRT, for example,
// "NORMAL" is the third item and is stored as "3".
TCampoLista* TfrmEmpresa::NovaLista(QGridLayout* g, int linha, int coluna, const QString& rotulo, const QString& campo,
                                    const QStringList& itens, const QStringList& chaves) {
    g->addWidget(new QLabel(rotulo, this), linha, coluna);
    auto* l = new TCampoLista(this);
    l->setObjectName(campo);
    l->SetItens(itens);
    l->setFixedHeight(34);
    g->addWidget(l, linha + 1, coluna);
    m_listas.insert(campo, l);
    // Without separate keys the items themselves are what is stored. When keys are given, they
    // must be as many as the items and in the same order.
    m_chaves.insert(campo, chaves.isEmpty() ? itens : chaves);
    return l;
}

// Warns when the accountant's address is not found, but keeps the address. A lookup that fails is
// only logged, so the user can go on filling in the record.
void TfrmEmpresa::ConferirContador() {
    QLineEdit* e = m_campos.value(QStringLiteral("EMAIL_CONTADOR"));
    if (!e->isModified() || e->text().trimmed().isEmpty()) return;
    // editingFinished comes on Enter and again when the focus leaves, which the warning itself can
    // cause. Dropping the flag before the lookup makes the second signal return at the test above.
    e->setModified(false);
    try {
        if (!RegrasEmpresa::CnpjDoContador(m_dados.Conexao, e->text()))
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Contador nao Cadastrado !"));
    } catch (const std::exception& ex) {
        LogErro(kArea, QStringLiteral("procurar o contador"), MensagemDaExcecao(ex));
    }
}

// Unlike the accountant's address, an invalid number is not kept: the field is emptied before the
// warning. A blank field is accepted here, and Gravar gives it a value.
void TfrmEmpresa::ConferirCnpjSoftHouse() {
    QLineEdit* e = m_campos.value(QStringLiteral("CNPJ_REPRESENTANTE"));
    if (!e->isModified() || e->text().trimmed().isEmpty()) return;
    e->setModified(false);
    if (CnpjValido(e->text())) return;
    e->clear();
    Avisar(QStringLiteral("Atenção"), QStringLiteral("CNPJ inválido."));
}

void TfrmEmpresa::CarregarLogo(const QString& aArquivo) {
    QFile f(aArquivo);
    QImage imagem;
    // Decoding serves purely as a test that the file is an image. If the file cannot be opened or
    // decoded, the logo already in the row is left alone.
    if (!f.open(QIODevice::ReadOnly) || !imagem.loadFromData(f.readAll())) {
        Avisar(QStringLiteral("Logomarca"), QStringLiteral("O arquivo escolhido não é uma imagem que o programa abra."),
               {QDir::toNativeSeparators(aArquivo)});
        return;
    }
    // The first readAll left the file at its end; without going back, the second would return
    // nothing and an empty logo would be stored. What goes into the row is the file's own bytes,
    // not a re-encoded picture.
    f.seek(0);
    m_q->Definir(QStringLiteral("LOGOMARCA"), f.readAll());
    MostrarLogo();
}

void TfrmEmpresa::LimparLogo() {
    // A null value removes the logo from the row; the stored one goes when Gravar posts.
    m_q->Definir(QStringLiteral("LOGOMARCA"), QVariant());
    MostrarLogo();
}

// Draws from the row, not from the chosen file, so the picture shown is the one Gravar will store.
// Missing or unreadable bytes both show the "Sem logomarca" text.
void TfrmEmpresa::MostrarLogo() {
    QPixmap p;
    if (p.loadFromData(m_q->Campo(QStringLiteral("LOGOMARCA")).ComoBytes())) {
        // Leaves a margin inside the 160 x 90 frame: the picture must fit 152 x 82 and keep its
        // proportions, so one of 400 x 100 is drawn at 152 x 38.
        m_logo->setPixmap(p.scaled(m_logo->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        m_logo->setPixmap({});
        m_logo->setText(QStringLiteral("Sem logomarca"));
    }
}

// Overwrites all the fields and lists with the row's values. Typing that DaTela has not yet copied
// into the row is lost, so callers run DaTela first.
void TfrmEmpresa::ParaATela() {
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it)
        it.value()->setText(m_q->Campo(it.key()).ComoTexto());
    // The stored value is trimmed and looked up among the keys: a CRT of "3" is at index 2 and
    // shows "NORMAL". A value that is not among the keys gives -1, which leaves the list without a
    // choice.
    for (auto it = m_listas.cbegin(); it != m_listas.cend(); ++it)
        it.value()->SetItemIndex(m_chaves.value(it.key()).indexOf(m_q->Campo(it.key()).ComoTexto().trimmed()));
    MostrarLogo();
}

// Copies the screen into the row without posting it. The row must be in insert or edit state.
void TfrmEmpresa::DaTela() {
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        // Upper case is applied again because ParaATela fills the fields with setText, which does
        // not pass through the handler in NovoCampo. A stored "Rua A" therefore goes back as "RUA
        // A" even if nobody touched it.
        const QString t = it.value()->text().toUpper();
        // Unchanged columns are not written, and an emptied field becomes null instead of an empty
        // text.
        if (t != m_q->Campo(it.key()).ComoTexto()) m_q->Definir(it.key(), t.isEmpty() ? QVariant() : QVariant(t));
    }
    for (auto it = m_listas.cbegin(); it != m_listas.cend(); ++it) {
        const int i = it.value()->ItemIndex();
        // A list without a choice leaves its column as it was, so a stored value unknown to the
        // list survives a save.
        if (i >= 0) m_q->Definir(it.key(), m_chaves.value(it.key()).value(i));
    }
    // Leaving the trade name empty takes the legal name.
    if (m_q->Campo(QStringLiteral("FANTASIA")).ComoTexto().trimmed().isEmpty())
        m_q->Definir(QStringLiteral("FANTASIA"), m_q->Campo(QStringLiteral("RAZAO")).Valor());
}

// Checks, completes and posts the row. False means nothing was saved: the window stays open with
// the data typed, and the user can correct it and try again.
bool TfrmEmpresa::Gravar() {
    DaTela();
    // The rules read the row by column name through this function, so they see the values DaTela
    // has just copied, including a trade name taken from the legal name.
    const TRecusaEmpresa r =
        RegrasEmpresa::Conferir([this](const QString& c) { return m_q->Campo(c).ComoTexto(); });
    if (!r.Ok()) {
        Avisar(r.titulo, r.mensagem);
        // The refused column may belong to a list, or to no control here; value() then gives null
        // and the focus stays where it is.
        if (QWidget* w = m_campos.value(r.campo)) w->setFocus();
        return false;
    }
    // Finding the city is not a condition for saving: an exception is logged, a notice is shown,
    // and in both cases the save goes on.
    QString avisoDaCidade;
    try {
        avisoDaCidade = RegrasEmpresa::ResolverCidadeDigitada(*m_q, m_dados.Conexao);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("codigo da cidade"), MensagemDaExcecao(e));
    }
    if (!avisoDaCidade.isEmpty()) Avisar(QStringLiteral("Cidade"), avisoDaCidade);
    // A blank software house number is stored as fourteen zeros, never as blank.
    if (m_q->Campo(QStringLiteral("CNPJ_REPRESENTANTE")).ComoTexto().trimmed().isEmpty())
        m_q->Definir(QStringLiteral("CNPJ_REPRESENTANTE"), QStringLiteral("00000000000000"));
    if (!m_nova)
        m_q->Definir(QStringLiteral("CNPJ"), RegrasEmpresa::SemPontuacao(m_q->Campo(QStringLiteral("CNPJ")).ComoTexto()));
    // Both values are read before posting and used after the commit, for the log, the basic
    // records and the tax regime notice.
    const int codigo = m_q->Campo(QStringLiteral("CODIGO")).ComoInteiro();
    const int crt = m_q->Campo(QStringLiteral("CRT")).ComoInteiro();
    try {
        m_tr->Iniciar();
        m_q->Postar();
        m_tr->Commit();
    } catch (const std::exception& e) {
        // Undone before the message, so the transaction does not stay open while the user reads
        // it.
        DesfazerEmSilencio(*m_tr);
        LogErro(kArea, QStringLiteral("gravar"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("A empresa não foi gravada."), LinhasDe(MensagemDaExcecao(e)));
        // A failed post may have taken the row out of edit state; without this the next DaTela
        // could not write to it.
        if (!m_q->EmEdicao()) m_q->Editar();
        return false;
    }
    LogInfo(kArea, m_nova ? QStringLiteral("empresa nova gravada") : QStringLiteral("empresa gravada"),
            QStringLiteral("codigo %1").arg(codigo));
    // Runs after the commit, when the company's row is already stored, and for changed companies
    // as well as new ones.
    RegrasEmpresa::SemearBasicos(m_dados.Conexao, codigo);
    // The program's shared company query still holds the values read earlier, so it is read again.
    // It is left alone while closed or being edited, and a failure here does not undo the save.
    TConsultaCompartilhada& logada = ConsultasDe(m_dados).qryEmpresa;
    if (logada.Ativa() && !logada.EmEdicao()) {
        try {
            logada.Reabrir();
        } catch (const std::exception& e) {
            LogErro(kArea, QStringLiteral("reler a empresa"), MensagemDaExcecao(e));
        }
    }
    // Going from regime 1 to 3, for example, asks the rules for a notice about the products'
    // taxes; an empty text means there is nothing to say. A new company has no earlier regime to
    // compare.
    if (!m_nova && crt != m_crtAntes) {
        const QString aviso = RegrasEmpresa::AvisoDoNovoRegime(m_dados.Conexao, codigo, crt);
        if (!aviso.isEmpty()) Avisar(QStringLiteral("Confira a tributação dos produtos"), aviso);
    }
    // Closes without passing through reject(), so the question about leaving is not asked after a
    // save.
    accept();
    return true;
}

// Fills the record from the lookup without saving it. DaTela comes first: the row would otherwise
// lack what was just typed, and ParaATela would wipe it from the screen.
void TfrmEmpresa::ConsultarCnpj() {
    DaTela();
    if (m_q->Campo(QStringLiteral("TIPO")).ComoTexto() == QStringLiteral("FÍSICA")) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Não é possivel buscar informações de pessoas físicas!"));
        return;
    }
    // A copy without punctuation is used for the check and the lookup; the digits are checked
    // first so that an invalid number does not start a query.
    const QString cnpj = RegrasEmpresa::SemPontuacao(m_q->Campo(QStringLiteral("CNPJ")).ComoTexto());
    if (!CnpjValido(cnpj)) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("CNPJ inválido: confira os dígitos."));
        return;
    }
    try {
        const TDadosCnpj d = Consultas()->BuscaCNPJ(cnpj);
        QString aviso;
        RegrasEmpresa::AplicarCnpj(*m_q, m_dados.Conexao, d, aviso);
        ParaATela();
        if (!aviso.isEmpty()) Avisar(QStringLiteral("Cidade"), aviso);
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("consulta do CNPJ"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
}

void TfrmEmpresa::ConsultarCep() {
    DaTela();
    try {
        const QList<TEnderecoCep> r = Consultas()->BuscaCEP(m_q->Campo(QStringLiteral("CEP")).ComoTexto());
        if (r.isEmpty()) {
            Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Nenhum Endereço encontrado"));
            return;
        }
        // When the lookup returns several addresses, the first is taken without asking.
        RegrasEmpresa::AplicarCep(*m_q, r.first());
        ParaATela();
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("consulta do CEP"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
}

void TfrmEmpresa::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        Gravar();
        return;
    }
    // F2 depends on the focus: it looks up the CEP or the CNPJ from that field, and elsewhere it
    // is consumed with no effect.
    if (e->key() == Qt::Key_F2) {
        if (focusWidget() == m_campos.value(QStringLiteral("CEP"))) ConsultarCep();
        else if (focusWidget() == m_campos.value(QStringLiteral("CNPJ"))) ConsultarCnpj();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ESC, the exit button and the window's close box all come through here, so they ask the same
// question. Answering no keeps the window and its data; yes drops the pending edit before closing.
void TfrmEmpresa::reject() {
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Deseja Sair da Tela?"))) return;
    m_q->Cancelar();
    QDialog::reject();
}

// ---- List ----

TfrmConsEmpresa::TfrmConsEmpresa(TDados& aDados, const QString& aChave, QWidget* aDono) : QDialog(aDono), m_dados(aDados) {
    // The function must not return before the register has closed: Novo and Alterar pass a local
    // window that is destroyed right after the call.
    MostrarCadastro = [](TfrmEmpresa& f) { f.exec(); };
    setObjectName(QStringLiteral("frmConsEmpresa"));
    setWindowTitle(QStringLiteral("Empresas"));
    setFont(FonteDoTexto(12));
    resize(980, 600);
    auto* externa = new QVBoxLayout(this);
    externa->setContentsMargins(0, 0, 0, 0);
    externa->addWidget(CriarCabecalho(this, QStringLiteral("Empresas"), QStringLiteral("As empresas cadastradas nesta base.")));
    auto* corpo = new QWidget(this);
    auto* v = new QVBoxLayout(corpo);
    v->setContentsMargins(18, 14, 18, 14);
    edtBusca = new QLineEdit(corpo);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    v->addWidget(CaixaDeCampo(edtBusca));
    lbOrdem = new QLabel(corpo);
    v->addWidget(lbOrdem);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(corpo);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setModel(m_modelo);
    v->addWidget(grade, 1);
    lbContagem = new QLabel(corpo);
    lbContagem->setObjectName(QStringLiteral("lbContagem"));
    v->addWidget(lbContagem);
    externa->addWidget(corpo, 1);
    auto* rodape = RodapeDaJanela(this);
    btNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Cadastra uma empresa"), [this] { Novo(); },
                                fnNovo);
    btAlterar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Alterar"), QStringLiteral("Altera a empresa da linha"),
                                   [this] { Alterar(); }, fnEditar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Atualizar"), QStringLiteral("Busca de novo"), [this] { Buscar(); },
                       fnAtualizar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    externa->addWidget(rodape);
    // If the rights cannot be read, the failure is logged and the window still opens, with the two
    // flags as they stood at that point.
    try {
        Habilitacoes(m_dados, aChave, QStringLiteral("frmConsEmpresa"));
        m_podeIncluir = PodeNoBotao(m_dados, "INCLUIR");
        m_podeEditar = PodeNoBotao(m_dados, "EDITAR");
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
    }
    // Hiding the buttons is not enough, since F2, F3 and a double click still arrive; Novo and
    // Alterar test the same flags again.
    btNovo->setVisible(m_podeIncluir);
    btAlterar->setVisible(m_podeEditar);
    connect(edtBusca, &QLineEdit::textChanged, this, [this] { Buscar(); });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmConsEmpresa::OrdenarPor);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_podeEditar) Alterar();
    });
    OrdenarPor(1);
    // OrdenarPor reverses the direction when the column is already the current one, so column and
    // direction are fixed here before the last search: the list opens on column 1, ascending.
    idx = 1;
    vOrdem = QStringLiteral(" ASC");
    Buscar();
    edtBusca->setFocus();
}

// Reloads the grid and the count from the current column, direction and search text. It runs at
// each change of the text, so failures go to the log instead of opening a dialog while the user
// types.
void TfrmConsEmpresa::Buscar() {
    TConsultaCompartilhada& emp = ConsultasDe(m_dados).qryEmpresa;
    // Searching by part of the text is a setting of the logged-in company. It counts as off when
    // that query is closed, has no current row or lacks the column.
    const bool porParte = emp.Ativa() && !emp.Eof() && emp.TemCampo(QStringLiteral("PESQUISA_POR_PARTE")) &&
                          emp.Campo(QStringLiteral("PESQUISA_POR_PARTE")).ComoTexto() == QLatin1String("S");
    QVariant filtro;
    const QString sql = ListaEmpresas::Sql(idx, edtBusca->text(), vOrdem == QLatin1String(" DESC"), porParte, filtro);
    try {
        TConsulta q(m_dados.Conexao, sql);
        // The statement does not always contain :F, so the parameter is bound only when it is
        // there.
        if (sql.contains(QLatin1String(":F"))) q.Param(QStringLiteral("F")) = filtro;
        q.Abrir();
        m_modelo->Carregar(q);
        for (int i = 0; i < 6; ++i) grade->Coluna(i)->SetTitulo(ListaEmpresas::Titulo(i));
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("buscar"), MensagemDaExcecao(e));
    }
    // The count has its own query and its own try: it still runs when the list fails, and its own
    // failure blanks the label so that an old number does not stay under a new list.
    try {
        QVariant f;
        const QString conta = ListaEmpresas::SqlDaContagem(idx, edtBusca->text(), porParte, f);
        TConsulta q(m_dados.Conexao, conta);
        if (conta.contains(QLatin1String(":F"))) q.Param(QStringLiteral("F")) = f;
        q.Abrir();
        lbContagem->setText(ListaEmpresas::TextoDaContagem(q.Campo(0).ComoInt64()));
    } catch (const std::exception& e) {
        lbContagem->clear();
        LogErro(kArea, QStringLiteral("contagem da lista"), MensagemDaExcecao(e));
    }
}

void TfrmConsEmpresa::OrdenarPor(int aColuna) {
    {
        // Emptying the text would otherwise trigger a search through textChanged, still with the
        // old column and direction. With the signal held back, the single search is the one at the
        // end.
        const QSignalBlocker calado(edtBusca);
        edtBusca->clear();
    }
    // Compares with idx before it is updated. With column 2 ascending, a click on 2 gives
    // descending and another gives ascending again; a click on 3 starts ascending.
    vOrdem = aColuna == idx && vOrdem == QLatin1String(" ASC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    idx = aColuna;
    const QString titulo = ListaEmpresas::Titulo(aColuna);
    edtBusca->setPlaceholderText(QStringLiteral("Localizar por ") + titulo +
                                 QStringLiteral(" -- clique no titulo de outra coluna para trocar"));
    lbOrdem->setText(QStringLiteral("ordenado por ") + titulo +
                     (vOrdem == QLatin1String(" ASC") ? QStringLiteral(", crescente") : QStringLiteral(", decrescente")));
    Buscar();
    edtBusca->setFocus();
}

void TfrmConsEmpresa::Novo() {
    if (!m_podeIncluir) return;
    btNovo->setEnabled(false);
    LogPasso(kArea, QStringLiteral("cadastro novo"), QStringLiteral("abrindo a ficha em branco"));
    // Building the register already opens its query and may throw, so it sits inside the try. An
    // exception reported here still lets the lines below refresh the list and enable the button
    // again.
    try {
        TfrmEmpresa f(m_dados, -1, this);
        MostrarCadastro(f);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("abrir o cadastro de empresa nova"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    Buscar();
    btNovo->setEnabled(true);
    edtBusca->setFocus();
}

void TfrmConsEmpresa::Alterar() {
    if (!m_podeEditar) return;
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid()) return;
    // Column 0 of the list must be the company's code, whatever column the list is sorted by.
    const int codigo = m_modelo->Valor(i.row(), 0).toInt();
    LogPasso(kArea, QStringLiteral("abrir cadastro"), QStringLiteral("codigo %1").arg(codigo));
    try {
        TfrmEmpresa f(m_dados, codigo, this);
        MostrarCadastro(f);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("abrir o cadastro da empresa"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    // Searches again whether the record was saved or not, and even after a failure.
    Buscar();
    edtBusca->setFocus();
}

void TfrmConsEmpresa::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Novo(); return;
    case Qt::Key_F3: Alterar(); return;
    case Qt::Key_F5: Buscar(); return;
    case Qt::Key_F6: edtBusca->setFocus(); return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (edtBusca->hasFocus()) {
            // The arrows move the grid's row while the focus stays in the search box. With no
            // current row, row() is -1, so Down gives 0 and Up gives -2, raised to 0; the upper
            // limit is the last row, or 0 for an empty list.
            const int l = std::clamp(grade->currentIndex().row() + (e->key() == Qt::Key_Up ? -1 : 1), 0,
                                     std::max(0, m_modelo->rowCount() - 1));
            grade->setCurrentIndex(m_modelo->index(l, 1));
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}
