/*
 * Runs a register as two stacked pages, the list (0) and the form (1), and the current page
 * decides which keys and actions apply. The derived class supplies the query, fills the form and
 * saves it; this class fixes the order of those calls. Choosing a column resets the search and
 * reloads the model, Novo and Alterar fill the form before showing it, and Gravar saves, returns
 * to the list, reloads it and finds the saved row. The filter set by the last listing is reused
 * for printing. The constructor loads nothing, so Listar has to be called once the object is
 * complete.
 */
#include "registers/telas/ListaCadastro.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "registers/ServicosCadastros.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

TFrmListaCadastro::TFrmListaCadastro(TDados& dados, const QString& chave, const QString& form, const QString& titulo,
                                     const QString& subtitulo, QList<TColunaCadastro> colunas, QWidget* dono)
    : QWidget(dono), m_dados(dados), m_colunas(std::move(colunas)) {
    setObjectName(form);
    setWindowTitle(titulo);
    setFont(FonteDoTexto(12));
    m_direitos = DireitosDaTela(dados, chave, form);
    m_filtro.PorParte = OpcoesDaEmpresa(dados).PesquisaPorParte;
    // -1 means no search column chosen yet. The first Listar sees it and chooses column 0, which
    // must be a search column for that call to load rows. The constructor cannot list by itself,
    // because PrepararLista is still pure virtual here.
    m_filtro.Coluna = -1;

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, titulo, subtitulo));
    m_paginas = new QStackedWidget(this);
    caixa->addWidget(m_paginas, 1);

    // The list page.
    auto* lista = new QWidget(m_paginas);
    auto* ll = new QVBoxLayout(lista);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    auto* area = new QWidget(lista);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 10, 16, 8);
    lbBusca = new QLabel(area);
    lbBusca->setObjectName(QStringLiteral("lbBusca"));
    lbBusca->setFont(FonteDoTexto(10, true));
    lbBusca->setStyleSheet(QStringLiteral("color: #6C757D;"));
    edBusca = new QLineEdit(area);
    edBusca->setObjectName(QStringLiteral("edBusca"));
    // The filter lets the arrow keys walk the grid while the focus stays in the search box.
    edBusca->installEventFilter(this);
    la->addWidget(lbBusca);
    la->addWidget(edBusca);
    QStringList campos;
    for (const TColunaCadastro& c : m_colunas) campos << c.Campo;
    m_modelo = new TModeloConsulta(this);
    // The model takes its fields in the order of m_colunas, so one index means the same column in
    // the model, the grid, the header and the filter. Column 0 must hold the row's code, which
    // CodigoAtual and Posicionar read there.
    m_modelo->Definir(campos, {}, {});
    grade = new TGradeBS(area);
    grade->setObjectName(QStringLiteral("grade"));
    QStringList titulos;
    for (const TColunaCadastro& c : m_colunas) titulos << c.Titulo;
    // With an empty width list this call sets neither titles nor widths. The loop below sets the
    // widths, and EscolherColuna writes the titles when the first column is chosen.
    PrepararGradeDeLista(grade, m_modelo, titulos, {});
    for (int i = 0; i < m_colunas.size(); ++i) {
        if (m_colunas[i].Largura > 0) grade->Coluna(i)->SetLargura(m_colunas[i].Largura);
        else grade->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
    }
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmListaCadastro::EscolherColuna);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TFrmListaCadastro::Alterar);
    la->addWidget(grade, 1);
    ll->addWidget(area, 1);
    auto* barra = CriarRodape(lista);
    barra->setFixedHeight(64);
    btNovo = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Novo"), QStringLiteral("Cadastra um novo"), [this] { Novo(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Alterar"), QStringLiteral("Altera o da linha"), [this] { Alterar(); },
                                   fnEditar);
    btImprimir = CriarBotaoDaFuncao(barra, QStringLiteral("F4 · Imprimir"), QStringLiteral("Imprime a lista"), [this] { Imprimir(); },
                                    fnImprimir);
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btAlterar->setObjectName(QStringLiteral("btAlterar"));
    // Hiding the buttons does not stop F2 and F3, so Novo and Alterar test the same rights again.
    btNovo->setVisible(m_direitos.Incluir);
    btAlterar->setVisible(m_direitos.Editar);
    ll->addWidget(barra);
    // Added before the form page, which makes it index 0; NoFormulario and the page switches
    // depend on that order.
    m_paginas->addWidget(lista);

    // The form page.
    auto* edicao = new QWidget(m_paginas);
    auto* le = new QVBoxLayout(edicao);
    le->setContentsMargins(0, 0, 0, 0);
    le->setSpacing(0);
    m_area = new QWidget(edicao);
    auto* externo = new QVBoxLayout(m_area);
    externo->setContentsMargins(24, 16, 24, 8);
    m_campos = new QGridLayout;
    m_campos->setHorizontalSpacing(16);
    m_campos->setVerticalSpacing(8);
    externo->addLayout(m_campos);
    externo->addStretch(1);
    le->addWidget(m_area, 1);
    auto* rodape = CriarRodape(edicao);
    rodape->setFixedHeight(64);
    btGravar = CriarBotaoDaFuncao(rodape, QStringLiteral("F5 · Gravar"), QStringLiteral("Grava e volta à lista"), [this] { Gravar(); },
                                  fnGravar);
    btGravar->setObjectName(QStringLiteral("btGravar"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Cancelar"), QStringLiteral("Volta à lista sem gravar"), [this] { Cancelar(); },
                       fnCancelar);
    le->addWidget(rodape);
    m_paginas->addWidget(edicao);

    // Typing reloads the list at each change. While EscolherColuna clears the box, m_limpando
    // holds this back, since that method lists once itself when its new filter is ready.
    connect(edBusca, &QLineEdit::textChanged, this, [this] {
        if (!m_limpando) Listar();
    });
}

// Changes the key and the button's caption together; keyPressEvent reads a key of 0 as F4.
void TFrmListaCadastro::DefinirTeclaDeImprimir(int tecla, const QString& legenda) {
    m_teclaImprimir = tecla;
    btImprimir->SetCaption(legenda);
}

void TFrmListaCadastro::PorCampo(int linha, int coluna, const QString& legenda, QWidget* controle, int colunas) {
    CampoNaGrade(m_campos, linha, coluna, legenda, controle, colunas);
}

bool TFrmListaCadastro::NoFormulario() const { return m_paginas->currentIndex() == 1; }

// Returns 0 when no row is current, and also when column 0 does not read as a number.
int TFrmListaCadastro::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 0).toInt() : 0;
}

void TFrmListaCadastro::Listar() {
    if (m_filtro.Coluna < 0) {
        EscolherColuna(0);
        return;
    }
    m_filtro.Busca = edBusca->text();
    TConsulta q(m_dados.Conexao);
    PrepararLista(q, m_filtro);
    m_modelo->Carregar(q);
    // Each load that brings rows makes the first one current, so a caller that wants another row
    // must position after Listar.
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 0));
}

void TFrmListaCadastro::Posicionar(int codigo) { PosicionarNaGrade(grade, m_modelo, 0, codigo); }

void TFrmListaCadastro::EscolherColuna(int coluna) {
    if (coluna < 0 || coluna >= m_colunas.size() || !m_colunas[coluna].Busca) return;
    // Must run before m_filtro.Coluna changes, as it compares with the previous choice. Column 1
    // chosen once is ascending, chosen again descending, a third time ascending; moving to column
    // 2 starts ascending.
    m_filtro.Decrescente = coluna == m_filtro.Coluna && !m_filtro.Decrescente;
    m_filtro.Coluna = coluna;
    for (int i = 0; i < m_colunas.size(); ++i) {
        grade->Coluna(i)->SetTitulo(i == coluna ? QStringLiteral(">>") + m_colunas[i].Titulo : m_colunas[i].Titulo);
        QFont f = grade->horizontalHeader()->font();
        f.setBold(i == coluna);
        m_modelo->setHeaderData(i, Qt::Horizontal, f, Qt::FontRole);
    }
    lbBusca->setText(QStringLiteral("F6 | Localizar <<") + m_colunas[coluna].Titulo + QStringLiteral(">>"));
    m_limpando = true;
    edBusca->clear();
    m_limpando = false;
    // setValidator does not delete the validator it replaces, so the old one goes here. A column
    // without SoDigitos is then left with none and takes free text; deleting a null one does
    // nothing.
    delete edBusca->validator();
    if (m_colunas[coluna].SoDigitos)
        edBusca->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edBusca));
    edBusca->setFocus();
    Listar();
}

void TFrmListaCadastro::Novo() {
    if (NoFormulario() || !m_direitos.Incluir) return;
    // Preencher gets 0 both for a new row and for an existing row without a numeric code; this
    // flag, up only during the call, tells them apart.
    m_preenchendoNovo = true;
    const bool preenchido = Preencher(0);
    m_preenchendoNovo = false;
    // The page changes only after the form was filled, so a refusal leaves the user on the list
    // with m_editado untouched.
    if (!preenchido) return;
    m_editado = 0;
    m_paginas->setCurrentIndex(1);
    Focar(QString());
}

void TFrmListaCadastro::Alterar() {
    if (NoFormulario() || !m_direitos.Editar) return;
    const int codigo = CodigoAtual();
    // Code 0 stops here only when the list is empty. In a list with rows it goes on to Preencher,
    // for registers whose first column is not a number.
    if (codigo == 0 && m_modelo->rowCount() == 0) return;
    if (!Preencher(codigo)) return;
    m_editado = codigo;
    m_paginas->setCurrentIndex(1);
    Focar(QString());
}

void TFrmListaCadastro::Gravar() {
    if (!NoFormulario()) return;
    // Salvar works on a copy, so a failed or refused save leaves m_editado as it was. For a new
    // row the copy brings back the code that Posicionar looks for.
    int codigo = m_editado;
    TRecusa r;
    try {
        r = Salvar(codigo);
    } catch (std::exception& e) {
        // The form stays open: what was typed is not lost.
        LogErro(QStringLiteral("Cadastros"), windowTitle(), MensagemDaExcecao(e));
        TratarNaAplicacao(this, e);
        return;
    }
    // A refusal keeps the form open too, with the focus on the field it names.
    if (!r.Vazia()) {
        MostrarRecusa(r);
        Focar(r.Campo);
        return;
    }
    m_paginas->setCurrentIndex(0);
    // Listar selects the first row and Posicionar then moves to the saved one. If the search text
    // filters the saved row out, the first row stays current.
    Listar();
    Posicionar(codigo);
    edBusca->setFocus();
}

void TFrmListaCadastro::Cancelar() {
    if (!NoFormulario()) return;
    if (!m_perguntaAoSair.isEmpty() && !Confirmar(QString::fromUtf8("Confirmação"), m_perguntaAoSair)) return;
    m_paginas->setCurrentIndex(0);
    edBusca->setFocus();
}

void TFrmListaCadastro::ImprimirLista(const QString& titulo) {
    TRelatorioHtml rel(titulo, OpcoesDaEmpresa(m_dados).Fantasia);
    for (int i = 0; i < m_colunas.size(); ++i)
        rel.AddColuna(m_colunas[i].Titulo, m_colunas[i].Campo, i == 0 ? TAlinRel::raDireita : TAlinRel::raEsquerda,
                      i == 0 ? QStringLiteral("inteiro") : QString(), false);
    TConsulta q(m_dados.Conexao);
    // Runs the query again with the filter of the last listing, so the report has the same search
    // and order as the screen but reads the data afresh.
    PrepararLista(q, m_filtro);
    q.Abrir();
    rel.CarregarDataset(q);
    if (rel.QtdLinhas() == 0) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("A lista está vazia: não há o que imprimir."));
        return;
    }
    rel.Abrir();
}

bool TFrmListaCadastro::eventFilter(QObject* o, QEvent* e) {
    // Up and down in the search box walk the list.
    if (o == edBusca && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            // No current row counts as -1, so Down goes to row 0. With 5 rows, Down on row 4 gives
            // 5 and is held at 4.
            const int atual = grade->currentIndex().isValid() ? grade->currentIndex().row() : -1;
            const int linha = std::clamp(atual + (k->key() == Qt::Key_Down ? 1 : -1), 0, m_modelo->rowCount() - 1);
            if (linha >= 0) grade->setCurrentIndex(m_modelo->index(linha, 0));
            // True consumes the key, so the search box itself does not react to it.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFrmListaCadastro::keyPressEvent(QKeyEvent* e) {
    // Ctrl+Delete ends here: it is not passed to the base class, which would ignore it and let it
    // travel on to the parent.
    if (e->modifiers() & Qt::ControlModifier && e->key() == Qt::Key_Delete) return;
    const int k = e->key();
    // The form page handles its keys and returns first. F5 can therefore save here and still be
    // the print key on the list page, and F2 or F3 cannot open another row over an unsaved form.
    if (NoFormulario()) {
        if (k == Qt::Key_F5) Gravar();
        else if (k == Qt::Key_Escape) Cancelar();
        else if (k == Qt::Key_Return || k == Qt::Key_Enter) focusNextChild();
        else QWidget::keyPressEvent(e);
        return;
    }
    if (k == Qt::Key_F2) Novo();
    else if (k == Qt::Key_F3) Alterar();
    else if (k == (m_teclaImprimir ? m_teclaImprimir : int(Qt::Key_F4))) Imprimir();
    else if (k == Qt::Key_F6) edBusca->setFocus();
    else if (k == Qt::Key_Escape) close();
    else if (k == Qt::Key_Return || k == Qt::Key_Enter) focusNextChild();
    else QWidget::keyPressEvent(e);
}
