#include "catalog/telas/FrmTabelaPreco.h"

#include "catalog/PrecoPorTabela.h"
#include "catalog/telas/FrmTabelaPrecoItens.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("TabelaPreco");
constexpr int kColunaTaxa = 2, kColunaQtd = 4;

QLabel* Rotulo(const QString& t, QWidget* pai) {
    auto* r = new QLabel(t, pai);
    r->setFont(FonteDoTexto(11, true));
    r->setStyleSheet(QStringLiteral("color: #6C757D;"));
    return r;
}

QString CorDoEfeito(TCorDoEfeito c) {
    switch (c) {
    case TCorDoEfeito::Verde: return QStringLiteral("#198754");
    case TCorDoEfeito::Marrom: return QStringLiteral("#800000");
    default: return QStringLiteral("#6C757D");
    }
}
}  // namespace

TfrmTabelaPreco::TfrmTabelaPreco(TDados& dados, const QString& chave, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmTabelaPreco"));
    setWindowTitle(QString::fromUtf8("Tabelas de Preço"));
    setFont(FonteDoTexto(12));
    resize(860, 600);
    AbrirItens = [this](int tabela, const QString& nome) { TfrmTabelaPrecoItens::Abrir(m_dados, tabela, nome, this); };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Tabelas de Preço"),
                                    QString::fromUtf8("Preço de grupos de clientes: um % sobre tudo ou preços próprios por "
                                                      "produto — e promoção e atacado não valem para quem tem tabela.")));
    auto* corpo = new QWidget(this);
    auto* l = new QVBoxLayout(corpo);
    l->setContentsMargins(16, 10, 16, 0);
    l->addWidget(Rotulo(QStringLiteral("F6 | Procurar tabela"), corpo));
    edtBusca = new QLineEdit(corpo);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setMaxLength(20);
    edtBusca->installEventFilter(this);
    connect(edtBusca, &QLineEdit::textEdited, this, [this] { Listar(); });
    l->addWidget(edtBusca);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(corpo);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setSortingEnabled(false);
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    grade->installEventFilter(this);
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (btAlterar->isVisible()) Alterar();
    });
    // The rate of an active table is green for a discount and maroon for a
    // surcharge; an inactive table is grey all over; no product is silver.
    connect(grade, &TGradeBS::AoDesenharCelula, this, [this](QPainter* p, const QRect& r, const QModelIndex& i) {
        if (i.row() >= m_tabelas.size()) return;
        const TTabelaPreco& t = m_tabelas[i.row()];
        QColor cor;
        if (!t.Ativo) cor = QColor(0x80, 0x80, 0x80);
        else if (i.column() == kColunaTaxa && !t.PorProduto() && t.Acrescimo < Decimal()) cor = QColor(0x00, 0x80, 0x00);
        else if (i.column() == kColunaTaxa && !t.PorProduto() && t.Acrescimo > Decimal()) cor = QColor(0x80, 0x00, 0x00);
        else if (i.column() == kColunaQtd && t.QtdProdutos == 0) cor = QColor(0xC0, 0xC0, 0xC0);
        if (!cor.isValid()) return;
        const bool atual = i.row() == grade->currentIndex().row();
        // The first column keeps the current row's mark at its left.
        const QRect fundo = i.column() == 0 ? r.adjusted(4, 0, 0, 0) : r;
        const QRect dentro = r.adjusted(4, 2, -4, -2);
        p->save();
        p->fillRect(fundo, QCor(FundoDaLinha(i.column(), false, atual, false, i.row() + 1, atual).fundo));
        p->setPen(cor);
        const bool numero = i.column() == kColunaTaxa || i.column() == kColunaQtd;
        p->drawText(dentro, Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft), i.data().toString());
        p->restore();
    });
    l->addWidget(grade, 1);
    cardEditor = MontarEditor();
    l->addWidget(cardEditor);
    lblRodape = new QLabel(corpo);
    lblRodape->setObjectName(QStringLiteral("lblRodape"));
    lblRodape->setStyleSheet(QStringLiteral("color: #6C757D;"));
    l->addWidget(lblRodape);
    caixa->addWidget(corpo, 1);

    auto* rodape = new TRodapeBS(this);
    rodape->setObjectName(QStringLiteral("rodape"));
    rodape->setFixedHeight(60);
    btNova = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Nova"), QStringLiteral("Cadastra uma tabela"), [this] { Nova(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Alterar"), QStringLiteral("Altera a tabela da linha"),
                                   [this] { Alterar(); }, fnEditar);
    btProdutos = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F7 · Produtos"), QString::fromUtf8("Preços por produto desta tabela"),
                                    [this] { Produtos(); }, fnConsultar);
    btImprimir = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F4 · Imprimir"), QStringLiteral("Imprime as tabelas listadas"),
                                    [this] { Imprimir(); }, fnImprimir);
    btGravar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F5 · Gravar"), QStringLiteral("Grava a tabela"), [this] { Gravar(); }, fnGravar);
    btCancelar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Cancelar"), QStringLiteral("Volta sem gravar"),
                                    [this] { Cancelar(); }, fnCancelar);
    btSair = CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    const std::pair<TBotaoBS*, const char*> nomes[] = {{btNova, "btNova"},         {btAlterar, "btAlterar"},
                                                       {btProdutos, "btProdutos"}, {btImprimir, "btImprimir"},
                                                       {btGravar, "btGravar"},     {btCancelar, "btCancelar"},
                                                       {btSair, "btSair"}};
    for (const auto& [b, n] : nomes) b->setObjectName(QLatin1String(n));
    caixa->addWidget(rodape);

    try {
        Habilitacoes(m_dados, chave, objectName());
        m_podeIncluir = PodeNoBotao(m_dados, "INCLUIR");
        m_podeEditar = PodeNoBotao(m_dados, "EDITAR");
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
        m_podeIncluir = m_podeEditar = false;
    }
    InstalarFocoSublinhado(this);
    Listar();
    AjustarBotoes();
    edtBusca->setFocus();
}

QWidget* TfrmTabelaPreco::MontarEditor() {
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("cardEditor"));
    card->setStyleSheet(QStringLiteral("#cardEditor { border: 1px solid #DEE2E6; border-radius: 6px; }"));
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(12, 8, 12, 8);
    auto* linha = new QHBoxLayout;
    auto* colNome = new QVBoxLayout;
    colNome->addWidget(Rotulo(QStringLiteral("Nome da tabela"), card));
    edNome = new QLineEdit(card);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(20);
    colNome->addWidget(edNome);
    linha->addLayout(colNome, 1);
    chkAtivo = new QCheckBox(QStringLiteral("Ativa"), card);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    linha->addWidget(chkAtivo, 0, Qt::AlignBottom);
    l->addLayout(linha);
    rbPercentual = new QRadioButton(QString::fromUtf8("Desconto/acréscimo em % sobre tudo"), card);
    rbPercentual->setObjectName(QStringLiteral("rbPercentual"));
    rbPorProduto = new QRadioButton(QString::fromUtf8("Preços próprios por produto (F7)"), card);
    rbPorProduto->setObjectName(QStringLiteral("rbPorProduto"));
    for (QRadioButton* r : {rbPercentual, rbPorProduto}) {
        l->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] {
            if (!m_editando) return;
            m_tabela.Modo = rbPorProduto->isChecked() ? QStringLiteral("F") : QStringLiteral("P");
            MostrarEfeito();
        });
    }
    auto* linhaTaxa = new QHBoxLayout;
    lblTaxa = Rotulo(QStringLiteral("Taxa (%)"), card);
    linhaTaxa->addWidget(lblTaxa);
    edTaxa = new QLineEdit(card);
    edTaxa->setObjectName(QStringLiteral("edTaxa"));
    edTaxa->setMaximumWidth(120);
    edTaxa->installEventFilter(this);
    connect(edTaxa, &QLineEdit::textEdited, this, [this] { MostrarEfeito(); });
    linhaTaxa->addWidget(edTaxa);
    linhaTaxa->addStretch(1);
    l->addLayout(linhaTaxa);
    lblEfeito = new QLabel(card);
    lblEfeito->setObjectName(QStringLiteral("lblEfeito"));
    lblEfeito->setWordWrap(true);
    l->addWidget(lblEfeito);
    return card;
}

int TfrmTabelaPreco::LinhaAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_tabelas.size() ? i.row() : -1;
}

void TfrmTabelaPreco::Listar() {
    const int linha = LinhaAtual();
    const int atual = linha >= 0 ? m_tabelas[linha].Codigo : 0;
    try {
        m_tabelas = ListarTabelasPreco(m_dados, edtBusca->text());
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("listar tabelas"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível listar as tabelas de preço."), {MensagemDaExcecao(e)});
        m_tabelas.clear();
    }
    std::vector<QVariantList> linhas;
    for (const TTabelaPreco& t : m_tabelas)
        linhas.push_back({t.Descricao, TextoDoModo(t), TextoDoAcrescimo(t), TextoDoAtivo(t), TextoDaQtdProdutos(t)});
    m_modelo->Definir({"DESCRICAO", "MODO", "ACRESCIMO", "ATIVO", "QTD_PRODUTOS"}, {}, std::move(linhas));
    const QStringList titulos = {QStringLiteral("Tabela"), QStringLiteral("Como funciona"), QStringLiteral("Taxa %"),
                                 QStringLiteral("Ativa"), QStringLiteral("Produtos")};
    const int larguras[] = {260, 200, 90, 70, 90};
    for (int i = 0; i < titulos.size() && i < grade->QtdColunas(); ++i) {
        grade->Coluna(i)->SetTitulo(titulos[i]);
        grade->Coluna(i)->SetLargura(larguras[i]);
        if (i == kColunaTaxa || i == kColunaQtd) grade->Coluna(i)->SetAlinhamento(Qt::AlignRight);
    }
    int volta = 0;
    for (int r = 0; r < m_tabelas.size(); ++r)
        if (m_tabelas[r].Codigo == atual) volta = r;
    if (!m_tabelas.isEmpty()) grade->setCurrentIndex(m_modelo->index(volta, 0));
    lblRodape->setText(RodapeDasTabelas(int(m_tabelas.size())));
}

void TfrmTabelaPreco::AjustarBotoes() {
    btGravar->setVisible(m_editando);
    btCancelar->setVisible(m_editando);
    btNova->setVisible(!m_editando && m_podeIncluir);
    btAlterar->setVisible(!m_editando && m_podeEditar);
    for (TBotaoBS* b : {btProdutos, btImprimir, btSair}) b->setVisible(!m_editando);
    cardEditor->setVisible(m_editando);
    edtBusca->setEnabled(!m_editando);
    grade->setEnabled(!m_editando);
    if (auto* r = qobject_cast<TRodapeBS*>(btSair->parentWidget())) r->Arrumar();
    MostrarEfeito();
}

void TfrmTabelaPreco::MostrarEfeito() {
    const bool porProduto = rbPorProduto->isChecked();
    lblTaxa->setVisible(!porProduto);
    edTaxa->setVisible(!porProduto);
    if (!m_editando) {
        lblEfeito->clear();
        return;
    }
    const std::optional<Decimal> taxa = LerValorDigitado(edTaxa->text());
    const TEfeitoDaTaxa e = EfeitoDaTaxa(m_tabela.Modo, taxa.value_or(Decimal()));
    lblEfeito->setText(e.Texto);
    lblEfeito->setStyleSheet(QStringLiteral("color: %1;").arg(CorDoEfeito(e.Cor)));
}

void TfrmTabelaPreco::Editar(const TTabelaPreco& t) {
    m_tabela = t;
    m_editando = true;
    edNome->setText(t.Descricao);
    chkAtivo->setChecked(t.Ativo);
    (t.PorProduto() ? rbPorProduto : rbPercentual)->setChecked(true);
    edTaxa->setText(FormatarValorDigitado(t.Acrescimo));
    AjustarBotoes();
    edNome->setFocus();
}

void TfrmTabelaPreco::Nova() {
    if (m_editando || !m_podeIncluir) return;
    Editar(TTabelaPreco{});
}

void TfrmTabelaPreco::Alterar() {
    const int linha = LinhaAtual();
    if (m_editando || !m_podeEditar || linha < 0) return;
    Editar(m_tabelas[linha]);
}

bool TfrmTabelaPreco::Gravar() {
    if (!m_editando) return false;
    m_tabela.Descricao = edNome->text();
    m_tabela.Ativo = chkAtivo->isChecked();
    m_tabela.Acrescimo = LerValorDigitado(edTaxa->text()).value_or(Decimal());
    try {
        const TRecusaTabelaPreco r = GravarTabelaPreco(m_dados, m_tabela);
        if (!r.Vazia()) {
            Avisar(r.Titulo, r.Mensagem);
            (r.Campo == QLatin1String("taxa") ? edTaxa : edNome)->setFocus();
            return false;
        }
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("gravar tabela"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("A tabela não foi gravada: nada foi alterado."), {MensagemDaExcecao(e)});
        return false;
    }
    m_editando = false;
    Listar();
    for (int r = 0; r < m_tabelas.size(); ++r)
        if (m_tabelas[r].Codigo == m_tabela.Codigo) grade->setCurrentIndex(m_modelo->index(r, 0));
    AjustarBotoes();
    edtBusca->setFocus();
    return true;
}

void TfrmTabelaPreco::Cancelar() {
    m_editando = false;
    AjustarBotoes();
    edtBusca->setFocus();
}

void TfrmTabelaPreco::Produtos() {
    const int linha = LinhaAtual();
    if (m_tabelas.isEmpty() || linha < 0) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Cadastre uma tabela primeiro (F2)."));
        return;
    }
    if (m_editando) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Grave a tabela antes de informar os preços dos produtos."));
        return;
    }
    const TTabelaPreco t = m_tabelas[linha];
    if (!t.PorProduto())
        Avisar(QString::fromUtf8("Atenção"),
               QString::fromUtf8("Esta tabela funciona por % sobre tudo. Os preços por produto só valem no modo \"Preços "
                                 "próprios por produto\" — troque o modo no F3 | Alterar se a intenção for preço a preço."));
    AbrirItens(t.Codigo, t.Descricao);
    Listar();
}

void TfrmTabelaPreco::Imprimir() {
    if (m_tabelas.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Não há tabelas para imprimir."));
        return;
    }
    btImprimir->setEnabled(false);
    try {
        TRelatorioHtml r(QString::fromUtf8("Tabelas de Preço"), RodapeDasTabelas(int(m_tabelas.size())));
        r.AddColuna(QStringLiteral("Tabela"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Como funciona"), QStringLiteral("MODO"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Taxa %"), QStringLiteral("ACRESCIMO"), TAlinRel::raDireita, QString(), false);
        r.AddColuna(QStringLiteral("Ativa"), QStringLiteral("ATIVO"), TAlinRel::raCentro, QString(), false);
        r.AddColuna(QStringLiteral("Produtos"), QStringLiteral("QTD_PRODUTOS"), TAlinRel::raDireita, QString(), false);
        int i = 0;
        TLeituraRelatorio leitura;
        leitura.campos = {QStringLiteral("DESCRICAO"), QStringLiteral("MODO"), QStringLiteral("ACRESCIMO"), QStringLiteral("ATIVO"),
                          QStringLiteral("QTD_PRODUTOS")};
        leitura.primeiro = [&i] { i = 0; };
        leitura.eof = [&] { return i >= m_tabelas.size(); };
        leitura.proximo = [&i] { ++i; };
        leitura.campo = [&](const QString& nome) {
            const TTabelaPreco& t = m_tabelas[i];
            const QString valor = nome == QLatin1String("DESCRICAO")  ? t.Descricao
                                  : nome == QLatin1String("MODO")      ? TextoDoModo(t)
                                  : nome == QLatin1String("ACRESCIMO") ? TextoDoAcrescimo(t)
                                  : nome == QLatin1String("ATIVO")     ? TextoDoAtivo(t)
                                                                       : TextoDaQtdProdutos(t);
            return TCampo(nome, valor);
        };
        r.CarregarLeitura(leitura);
        r.Abrir();
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("imprimir tabelas"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi possível imprimir as tabelas de preço."), {MensagemDaExcecao(e)});
    }
    btImprimir->setEnabled(true);
}

void TfrmTabelaPreco::reject() {
    if (m_editando) {
        if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Há uma tabela sendo editada. Sair sem gravar?")))
            return;
        Cancelar();
    }
    QDialog::reject();
}

void TfrmTabelaPreco::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) return;
    if (m_editando) {
        switch (e->key()) {
        case Qt::Key_Escape: Cancelar(); return;
        case Qt::Key_F5: Gravar(); return;
        default: QDialog::keyPressEvent(e); return;
        }
    }
    switch (e->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_F2: if (btNova->isVisible()) Nova(); return;
    case Qt::Key_F3: if (btAlterar->isVisible()) Alterar(); return;
    case Qt::Key_F4: if (btImprimir->isEnabled()) Imprimir(); return;
    case Qt::Key_F6: edtBusca->setFocus(); return;
    case Qt::Key_F7: Produtos(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool TfrmTabelaPreco::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The grid never deletes a row.
        if (o == grade && k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) return true;
        if (o == edtBusca && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            const int r = LinhaAtual() + (k->key() == Qt::Key_Up ? -1 : 1);
            if (r >= 0 && r < m_tabelas.size()) grade->setCurrentIndex(m_modelo->index(r, 0));
            return true;
        }
        // The rate takes digits, the separators, the sign and the control keys.
        if (o == edTaxa) {
            const QString t = k->text();
            const bool controle = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return ||
                                  k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape || t.isEmpty() || !t[0].isPrint();
            if (!controle && !(t[0].isDigit() || t[0] == ',' || t[0] == '-' || t[0] == '.')) return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
