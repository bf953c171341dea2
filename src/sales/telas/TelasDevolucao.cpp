#include "sales/telas/TelasDevolucao.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "registers/Moeda.h"
#include "sales/telas/FrmCadDevolucao.h"
#include "sales/telas/FrmCadDevolucaoCompra.h"
#include "sales/devolucao/DevolucaoController.h"
#include "sales/devolucao/ImpressaoDevolucao.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/reports/RelatorioHtml.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using ListaDevolucoes::TTipo;

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");

template <typename F>
bool Tentar(F&& f) {
    try {
        f();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Erro"), MensagemDaExcecao(e));
    }
    return false;
}
}  // namespace

TfrmListaDevolucoes::TfrmListaDevolucoes(TDados& dados, TTipo tipo, const QString& chave, QWidget* dono)
    : QWidget(dono), d(dados), m_tipo(tipo) {
    const bool venda = tipo == TTipo::Venda;
    setObjectName(venda ? QStringLiteral("frmDevolucao") : QStringLiteral("frmDevolucaoCompra"));
    const QString titulo = venda ? QString::fromUtf8("Devolução de Venda") : QString::fromUtf8("Devolução de Compra");
    setWindowTitle(titulo);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(
        this, titulo,
        venda ? QString::fromUtf8("As devoluções de venda: localize, inclua, altere e acompanhe a nota de devolução.")
              : QString::fromUtf8("As devoluções ao fornecedor: localize pelo período, abra, altere e imprima.")));
    auto* filtro = new QHBoxLayout;
    filtro->setContentsMargins(24, 4, 24, 4);
    lblLoc = new QLabel(this);
    edtLoc = new QLineEdit(this);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(60);
    edtLoc->installEventFilter(this);
    cpDataInicial = new TCampoData(this);
    cpDataInicial->setMinimumSize(150, 42);
    cpDataFinal = new TCampoData(this);
    cpDataFinal->setMinimumSize(150, 42);
    const QDate hoje = Relogio::Agora().date();
    cpDataInicial->SetData(QDate(hoje.year(), hoje.month(), 1));
    cpDataFinal->SetData(hoje);
    filtro->addWidget(lblLoc);
    filtro->addWidget(EnvolverEmCaixa(edtLoc), 1);
    filtro->addWidget(new QLabel(QString::fromUtf8("Período"), this));
    filtro->addWidget(cpDataInicial);
    filtro->addWidget(new QLabel(QString::fromUtf8("até"), this));
    filtro->addWidget(cpDataFinal);
    auto* filtrar = new QPushButton(QString::fromUtf8("Filtrar Período"), this);
    filtrar->setToolTip(QStringLiteral("F8 · Aplica o período digitado"));
    connect(filtrar, &QPushButton::clicked, this, [this] {
        Filtrar();
        edtLoc->setFocus();
    });
    filtro->addWidget(filtrar);
    v->addLayout(filtro);
    abas = new TAbasBS(this);
    abas->setObjectName(QStringLiteral("abasSituacao"));
    abas->SetItens({QStringLiteral("Todas"), QStringLiteral("Aberta"), QStringLiteral("Fechada")});
    connect(abas, &TAbasBS::OnTrocar, this, &TfrmListaDevolucoes::Filtrar);
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(24, 4, 24, 4);
    meio->addWidget(abas);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grdDevolucoes"));
    grade->SetSomenteLeitura(true);
    grade->SetTextoVazio(QString::fromUtf8("Nenhuma devolução no período"));
    grade->setModel(m_modelo);
    m_vista = grade->viewport();
    m_vista->installEventFilter(this);
    // The search column's title alone in bold.
    grade->SetDestacarOrdenada(true);
    grade->SetSoAOrdenadaEmNegrito(true);
    grade->horizontalHeader()->setSortIndicatorShown(true);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade, &QWidget::customContextMenuRequested, this, [this, venda](const QPoint& p) {
        QMenu menu(this);
        menu.addAction(QString::fromUtf8("Estornar / Cancelar Devolução"), this, &TfrmListaDevolucoes::Estornar);
        menu.addAction(QString::fromUtf8("Abrir NF-e de Devolução"), this, &TfrmListaDevolucoes::AbrirNFe);
        if (venda) menu.addAction(QString::fromUtf8("Gerar NF-e de Devolução (finalizada sem nota)"), this, &TfrmListaDevolucoes::GerarNFe);
        menu.exec(grade->viewport()->mapToGlobal(p));
    });
    if (!venda) connect(grade, &TGradeBS::AoDesenharCelula, this, &TfrmListaDevolucoes::PintarCelulaDaCompra);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmListaDevolucoes::ClicarTitulo);
    connect(grade, &QAbstractItemView::doubleClicked, this, &TfrmListaDevolucoes::Alterar);
    meio->addWidget(grade, 1);
    auto* rodapeLista = new QHBoxLayout;
    rodapeLista->addStretch(1);
    rodapeLista->addWidget(new QLabel(QString::fromUtf8("TOTAL DE DEVOLUÇÕES |"), this));
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    rodapeLista->addWidget(lbTotal);
    meio->addLayout(rodapeLista);
    if (venda) {
        pnlImpressao = new QWidget(this);
        pnlImpressao->setObjectName(QStringLiteral("pnlImpressao"));
        auto* painel = new QHBoxLayout(pnlImpressao);
        painel->setContentsMargins(0, 4, 0, 4);
        painel->addWidget(new QLabel(QString::fromUtf8("Impressão | Devolução"), pnlImpressao));
        painel->addStretch(1);
        const auto botao = [&](const char* nome, const QString& texto, auto acao) {
            auto* b = new QPushButton(texto, pnlImpressao);
            b->setObjectName(QLatin1String(nome));
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, acao);
            painel->addWidget(b);
        };
        botao("btnVisualizarImpressao", QStringLiteral("Visualizar"), [this] { ImprimirDevolucao(false); });
        botao("btnBobina", QStringLiteral("Bobina"), [this] { ImprimirDevolucao(true); });
        botao("btnSairImpressao", QStringLiteral("Sair"), [this] { pnlImpressao->hide(); });
        pnlImpressao->hide();
        meio->addWidget(pnlImpressao);
    }
    v->addLayout(meio, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btNovo = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Novo"), QString::fromUtf8("Nova devolução"), [this] { Novo(); }, fnNovo);
    btAlterar = CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Alterar"), QString::fromUtf8("Altera a devolução aberta"), [this] { Alterar(); },
                       fnEditar);
    btVisualizar = CriarBotaoDaFuncao(barra, QStringLiteral("F4 · Visualizar"), QString::fromUtf8("Mostra a devolução"),
                                      [this] { Visualizar(); }, fnConsultar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F5 · Atualizar"), QString::fromUtf8("Lê a lista de novo"), [this] { Filtrar(); },
                       fnAtualizar);
    btImprimir = CriarBotaoDaFuncao(barra, QStringLiteral("F7 · Imprimir"), QString::fromUtf8("Imprime a devolução finalizada"),
                       [this] { Imprimir(); }, fnImprimir);
    CriarBotaoDaFuncao(barra, QStringLiteral("Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    v->addWidget(barra);
    connect(edtLoc, &QLineEdit::textChanged, this, &TfrmListaDevolucoes::Filtrar);
    InstalarFocoSublinhado(this);
    AplicarPermissoes(chave);
}

void TfrmListaDevolucoes::AplicarPermissoes(const QString& chave) {
    bool incluir = false, editar = false;
    try {
        Habilitacoes(d, chave, objectName());
        incluir = PodeNoBotao(d, "INCLUIR");
        editar = PodeNoBotao(d, "EDITAR");
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Devolucao"), QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
    }
    btNovo->setVisible(incluir);
    btAlterar->setVisible(editar);
}

bool TfrmListaDevolucoes::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Resize && o == m_vista) AjustarColunas();
    if (o == edtLoc && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() == 1 && t.at(0).isPrint() && !ListaDevolucoes::TeclaAceita(m_tipo, m_coluna, t.at(0))) return true;
    }
    return QWidget::eventFilter(o, e);
}

// Each shown column takes its fraction of the grid's width.
void TfrmListaDevolucoes::AjustarColunas() {
    if (!m_modelo) return;
    const auto& colunas = ListaDevolucoes::Colunas(m_tipo);
    const int largura = grade->viewport()->width();
    for (int i = 0; i < int(colunas.size()) && i < grade->QtdColunas(); ++i)
        if (TColunaBS* c = grade->Coluna(i)) c->SetLargura(int(colunas[size_t(i)].largura * largura));
}

void TfrmListaDevolucoes::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    m_decrescente = true;  // the first click on "Código" makes it ascending
    m_coluna = 0;
    ClicarTitulo(0);
}

void TfrmListaDevolucoes::ClicarTitulo(int coluna) {
    m_decrescente = coluna == m_coluna && !m_decrescente;
    m_coluna = coluna;
    m_clicouTitulo = true;
    const QSignalBlocker b(edtLoc);
    edtLoc->clear();
    lblLoc->setText(QStringLiteral("Localizar <<") + QString::fromUtf8(ListaDevolucoes::Colunas(m_tipo)[coluna].plano) +
                    QStringLiteral(">>"));
    edtLoc->setFocus();
    Filtrar();
}

void TfrmListaDevolucoes::Filtrar() {
    ListaDevolucoes::TFiltro f;
    f.empresa = d.idEmpresa;
    f.inicio = cpDataInicial->Data();
    f.fim = cpDataFinal->Data();
    f.coluna = m_coluna;
    f.decrescente = m_decrescente;
    f.texto = edtLoc->text();
    f.aba = abas->Indice();
    Tentar([&] {
        ListaDevolucoes::TLinhas r = ListaDevolucoes::Ler(d, m_tipo, f);
        const auto& colunas = ListaDevolucoes::Colunas(m_tipo);
        std::vector<QByteArray> titulos;
        for (size_t i = 0; i < colunas.size(); ++i)
            titulos.push_back((int(i) == m_coluna ? QByteArray(">>") : QByteArray()) +
                              QByteArray(m_clicouTitulo ? colunas[i].plano : colunas[i].titulo));
        const bool venda = m_tipo == TTipo::Venda;
        const auto l = [](size_t) { return 80; };  // set by AjustarColunas below
        std::vector<TColunaDeLista> defs = {{"CODIGO", TTipoCampo::Inteiro, titulos[0].constData(), l(0)},
                                            {"ORIGEM", TTipoCampo::Inteiro, titulos[1].constData(), l(1)},
                                            {"DATA", TTipoCampo::Data, titulos[2].constData(), l(2)},
                                            {"RAZAO", TTipoCampo::Texto, titulos[3].constData(), l(3)}};
        if (venda) {
            defs.push_back({"VENDEDOR", TTipoCampo::Texto, titulos[4].constData(), l(4)});
            defs.push_back({"TIPO_DEVOLUCAO", TTipoCampo::Texto, titulos[5].constData(), l(5)});
        }
        defs.push_back({"TOTAL", TTipoCampo::Decimal, titulos.back().constData(), l(colunas.size() - 1)});
        defs.push_back({"SITUACAO", TTipoCampo::Texto, "", 0});
        defs.push_back({"FK_NFE", TTipoCampo::Inteiro, "", 0});
        MostrarLinhas(grade, m_modelo, defs, std::move(r.linhas));
        AjustarColunas();
        grade->horizontalHeader()->setSortIndicator(m_coluna, m_decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
        for (const char* oculta : {"SITUACAO", "FK_NFE"})
            if (auto* c = grade->ColunaDoCampo(QLatin1String(oculta))) c->SetVisivel(false);
        if (m_modelo->rowCount() > 0) grade->selectRow(0);
        lbTotal->setText(MoedaComMilhar(r.total));
    });
}

// The purchase list's own look: rows alternating by their record number,
// the current one in bold black on grey.
void TfrmListaDevolucoes::PintarCelulaDaCompra(QPainter* p, const QRect& r, const QModelIndex& i) {
    if (i.row() >= m_modelo->rowCount()) return;
    const TColunaBS* c = grade->Coluna(i.column());
    const bool atual = grade->currentIndex().row() == i.row();
    const int registro = i.row() + 1;
    p->save();
    p->fillRect(r, QColor(atual ? QStringLiteral("#C0C0C0") : registro % 2 ? QStringLiteral("#E7ECF1") : QStringLiteral("#F5F8FA")));
    QFont f = p->font();
    f.setBold(atual);
    p->setFont(f);
    DesenharCelulaFormatada(*p, r, m_modelo->Valor(i.row(), i.column()), c->Campo(), c->Alinhamento(), c->Formato,
                            atual ? TCor(0x000000) : Neutro::TextoEscuro);
    p->restore();
}

int TfrmListaDevolucoes::Atual() const {
    const int linha = grade->currentIndex().row();
    return linha < 0 ? 0 : m_modelo->Valor(linha, 0).toInt();
}

QString TfrmListaDevolucoes::SituacaoAtual() const {
    const int linha = grade->currentIndex().row();
    return linha < 0 ? QString() : m_modelo->Valor(linha, m_modelo->columnCount() - 2).toString().trimmed();
}

void TfrmListaDevolucoes::Alterar() {
    // A hidden button also makes its key and the double click do nothing;
    // a disabled one means its window is already open.
    if (btAlterar->isHidden() || !btAlterar->isEnabled() || Atual() <= 0) return;
    const QString recusa = ListaDevolucoes::RecusaDaAlteracao(SituacaoAtual());
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        return;
    }
    Editor();
}

void TfrmListaDevolucoes::Novo() {
    if (btNovo->isHidden()) return;
    AbrirEditor(TModoEditor::Novo);
}
void TfrmListaDevolucoes::Visualizar() { AbrirEditor(TModoEditor::Visualizar); }
void TfrmListaDevolucoes::Editor() { AbrirEditor(TModoEditor::Alterar); }

// The button that opened the editor stays disabled until the editor is
// closed, also when something failed.
void TfrmListaDevolucoes::AbrirEditor(TModoEditor modo) {
    TBotaoBS* botao = modo == TModoEditor::Novo ? btNovo : modo == TModoEditor::Alterar ? btAlterar : btVisualizar;
    if (!botao->isEnabled()) return;
    const int codigo = modo == TModoEditor::Novo ? 0 : Atual();
    if (modo != TModoEditor::Novo && codigo <= 0) return;
    botao->setEnabled(false);
    Tentar([&] {
        if (m_tipo == TTipo::Venda) {
            TfrmCadDevolucao tela(d, TfrmCadDevolucao::TModo(int(modo)), codigo, this);
            tela.exec();
        } else {
            TfrmCadDevolucaoCompra tela(d, TfrmCadDevolucaoCompra::TModo(int(modo)), codigo, this);
            tela.exec();
        }
    });
    botao->setEnabled(true);
    Filtrar();
}

void TfrmListaDevolucoes::Imprimir() {
    if (Atual() <= 0) return;
    // The purchase list prints at once; the sale list offers page or roll.
    if (pnlImpressao) pnlImpressao->show();
    else ImprimirDevolucao(false);
}

void TfrmListaDevolucoes::ImprimirDevolucao(bool bobina) {
    const int codigo = Atual();
    if (codigo <= 0) return;
    const QString recusa = ListaDevolucoes::RecusaDaImpressao(SituacaoAtual());
    if (!recusa.isEmpty()) {
        Avisar(kAtencao, recusa);
        return;
    }
    btImprimir->setEnabled(false);
    Tentar([&] { ImpressaoDevolucao::Montar(d, m_tipo, codigo, bobina)->Abrir(); });
    btImprimir->setEnabled(true);
}

void TfrmListaDevolucoes::Estornar() {
    const int codigo = Atual();
    if (codigo <= 0) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QString::fromUtf8("ESTORNAR / CANCELAR a devolução nº %1?\nEstoque e financeiro serão revertidos. NF-e AUTORIZADA "
                                     "precisa ser cancelada antes na tela de Consulta NFe.")
                       .arg(codigo)))
        return;
    d.vAutorizar = true;
    if (!d.eSupervisor)
        d.vAutorizar = TFrmSupervisor::Autorizar(m_tipo == TTipo::Venda
                                                     ? QString::fromUtf8("Estornar uma devolução de venda já finalizada.")
                                                     : QString::fromUtf8("Estornar uma devolução de compra já finalizada."));
    if (!d.vAutorizar) return;
    QString texto;
    const bool feito = Tentar([&] {
        TDevolucaoController controle(d);
        texto = m_tipo == TTipo::Venda ? controle.CancelarDevolucaoVenda(codigo) : controle.CancelarDevolucaoCompra(codigo);
    });
    if (feito) InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Devolução cancelada/estornada com sucesso!") + texto);
    Filtrar();
}

void TfrmListaDevolucoes::AbrirNFeDe(int nfe) {
    Tentar([&] {
        TfrmCadNFe tela(d, nfe, this);
        tela.exec();
    });
    Filtrar();
}

void TfrmListaDevolucoes::AbrirNFe() {
    const int codigo = Atual();
    if (codigo <= 0) return;
    const int nfe = ListaDevolucoes::NFeDaDevolucao(d, m_tipo, codigo);
    if (nfe <= 0) {
        Avisar(kAtencao, QString::fromUtf8("Esta devolução não possui NF-e vinculada."));
        return;
    }
    AbrirNFeDe(nfe);
}

void TfrmListaDevolucoes::GerarNFe() {
    const int codigo = Atual();
    if (codigo <= 0 || m_tipo != TTipo::Venda) return;
    if (!Confirmar(QString::fromUtf8("NF-e de Devolução"),
                   QString::fromUtf8("Gerar agora a NF-e de DEVOLUÇÃO (finalidade 4) da devolução Nº %1, espelhando o documento "
                                     "fiscal da venda de origem?")
                       .arg(codigo)))
        return;
    TResultadoDevolucao r;
    if (!Tentar([&] { r = TDevolucaoController(d).EmitirNFeDevolucaoVenda(codigo); })) return;
    InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("NF-e gerada com sucesso!") + r.Resumo);
    Filtrar();
    if (Confirmar(QString::fromUtf8("NF-e de Devolução"),
                  QString::fromUtf8("Abrir a NF-e Nº %1 agora para conferir e TRANSMITIR?").arg(r.NumeroNFe)))
        AbrirNFeDe(ListaDevolucoes::NFeDaDevolucao(d, m_tipo, codigo));
}

void TfrmListaDevolucoes::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Novo(); return;
    case Qt::Key_F4: Visualizar(); return;
    case Qt::Key_F3: Alterar(); return;
    case Qt::Key_F5: Filtrar(); return;
    case Qt::Key_F7: Imprimir(); return;
    case Qt::Key_F8:
        Filtrar();
        edtLoc->setFocus();
        return;
    case Qt::Key_F12: cpDataInicial->setFocus(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the next control (the grid's double click changes the return).
        if (!grade->hasFocus()) {
            focusNextChild();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (edtLoc->hasFocus() && m_modelo->rowCount() > 0) {
            const int linha = qBound(0, grade->currentIndex().row() + (e->key() == Qt::Key_Up ? -1 : 1), m_modelo->rowCount() - 1);
            grade->selectRow(linha);
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

TfrmDevolucao::TfrmDevolucao(TDados& dados, const QString& chave, QWidget* dono)
    : TfrmListaDevolucoes(dados, TTipo::Venda, chave, dono) {}
TfrmDevolucaoCompra::TfrmDevolucaoCompra(TDados& dados, const QString& chave, QWidget* dono)
    : TfrmListaDevolucoes(dados, TTipo::Compra, chave, dono) {}
