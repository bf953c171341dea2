#include "sales/telas/FrmCadDevolucaoCompra.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "platform/base/Excecao.h"
#include "registers/Moeda.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace EditorDevolucaoCompra;

namespace {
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

void Mostrar(const TAviso& a) {
    if (a.Tipo == TAviso::Informacao) Informar(a.Titulo, a.Texto);
    else if (a) Avisar(a.Titulo, a.Texto);
}
}  // namespace

TfrmCadDevolucaoCompra::TfrmCadDevolucaoCompra(TDados& dados, TModo modo, int codigo, QWidget* dono)
    : QDialog(dono), d(dados), m_modo(modo), m_codigo(codigo), m_editor(dados) {
    setObjectName(QStringLiteral("frmCadDevolucaoCompra"));
    setWindowTitle(QString::fromUtf8("Devolução de Compra"));
    resize(1100, 640);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QString::fromUtf8("Devolução de Compra"),
                                QString::fromUtf8("Importe a compra finalizada e informe quanto volta ao fornecedor em cada item.")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(24, 6, 24, 6);
    auto* cab = new QGridLayout;
    edtCompra = new QLineEdit(this);
    edtCompra->setObjectName(QStringLiteral("edtCompraDevolucao"));
    edtCompra->setMaxLength(10);
    btnImportar = new QPushButton(QStringLiteral("Importar"), this);
    btnImportar->setObjectName(QStringLiteral("btnImportarCompra"));
    lbFornecedor = new QLabel(this);
    lbFornecedor->setObjectName(QStringLiteral("lbFornecedor"));
    lbEmpresa = new QLabel(this);
    edtObs = new QLineEdit(this);
    edtObs->setObjectName(QStringLiteral("edtObsDevolucaoCompra"));
    edtObs->setMaxLength(100);
    connect(edtObs, &QLineEdit::textEdited, edtObs, [this](const QString& t) {
        const int p = edtObs->cursorPosition();
        edtObs->setText(t.toUpper());
        edtObs->setCursorPosition(p);
    });
    cpData = new TCampoData(this);
    cpData->setMinimumSize(150, 42);
    cab->addWidget(new QLabel(QString::fromUtf8("Compra nº"), this), 0, 0);
    EnvolverEmCaixa(edtCompra)->setMinimumWidth(130);
    cab->addWidget(edtCompra->parentWidget(), 0, 1);
    cab->addWidget(btnImportar, 0, 2);
    cab->addWidget(new QLabel(QStringLiteral("Fornecedor"), this), 0, 3);
    cab->addWidget(lbFornecedor, 0, 4);
    cab->addWidget(new QLabel(QStringLiteral("Empresa"), this), 1, 3);
    cab->addWidget(lbEmpresa, 1, 4);
    cab->addWidget(new QLabel(QString::fromUtf8("Observação"), this), 2, 0);
    cab->addWidget(EnvolverEmCaixa(edtObs), 2, 1, 1, 4);
    cab->addWidget(new QLabel(QStringLiteral("Data"), this), 2, 5);
    cab->addWidget(cpData, 2, 6);
    cab->setColumnStretch(4, 1);
    corpo->addLayout(cab);
    m_modelo = new TModeloConsulta(this);
    grade = new TGradeBS(this);
    grade->setObjectName(QStringLiteral("grdItensDevolucaoCompra"));
    grade->SetSomenteLeitura(true);
    grade->SetTextoVazio(QString::fromUtf8("Importe a compra para trazer os itens"));
    grade->setModel(m_modelo);
    corpo->addWidget(grade, 1);
    auto* item = new QHBoxLayout;
    item->addWidget(new QLabel(QStringLiteral("Qtd.Devolvida"), this));
    edtQtd = new QLineEdit(this);
    edtQtd->setObjectName(QStringLiteral("edtQtdDevolvidaCompra"));
    edtQtd->setMaxLength(14);
    // The box lays its edit out itself: the width is asked of the box.
    EnvolverEmCaixa(edtQtd)->setMinimumWidth(130);
    item->addWidget(edtQtd->parentWidget());
    btnGravarItem = new QPushButton(QStringLiteral("Gravar Item"), this);
    btnGravarItem->setObjectName(QStringLiteral("btnGravarItem"));
    item->addWidget(btnGravarItem);
    item->addWidget(new QLabel(QStringLiteral("Clique nas teclas CTRL + Delete para excluir ITEM"), this), 1);
    item->addWidget(new QLabel(QStringLiteral("Total"), this));
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotalDevolucaoCompra"));
    lbTotal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    item->addWidget(lbTotal);
    lbSituacao = new QLabel(this);
    lbSituacao->setObjectName(QStringLiteral("lbSituacao"));
    lbSituacao->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    item->addSpacing(16);
    item->addWidget(lbSituacao);
    corpo->addLayout(item);
    v->addLayout(corpo, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    btnGravar = CriarBotaoDaFuncao(barra, QStringLiteral("F2 · Gravar"), QString::fromUtf8("Grava a devolução aberta"),
                                   [this] { Gravar(); }, fnGravar);
    btnFinalizar = CriarBotaoDaFuncao(barra, QStringLiteral("F3 · Finalizar"), QString::fromUtf8("Finaliza a devolução"),
                                      [this] { Finalizar(); }, fnProcessar);
    CriarBotaoDaFuncao(barra, QStringLiteral("F12 · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    v->addWidget(barra);
    for (QPushButton* b : {btnImportar, btnGravarItem}) b->setAutoDefault(false);
    connect(btnImportar, &QPushButton::clicked, this, &TfrmCadDevolucaoCompra::Importar);
    connect(btnGravarItem, &QPushButton::clicked, this, &TfrmCadDevolucaoCompra::GravarItem);
    connect(edtCompra, &QLineEdit::returnPressed, this, &TfrmCadDevolucaoCompra::Importar);
    connect(edtQtd, &QLineEdit::returnPressed, this, &TfrmCadDevolucaoCompra::GravarItem);
    connect(grade, &QAbstractItemView::clicked, this, [this] { MostrarLinhaAtual(); });
    InstalarFocoSublinhado(this);
    for (QWidget* w : std::initializer_list<QWidget*>{edtCompra, btnImportar, edtObs, cpData, edtQtd, btnGravarItem, btnGravar,
                                                      btnFinalizar})
        w->setEnabled(Editavel());
    Tentar([&] {
        if (m_modo == TModo::Novo && m_codigo <= 0) m_codigo = m_editor.Nova();
        Carregar();
    });
}

void TfrmCadDevolucaoCompra::Carregar() {
    const TCabecalho c = m_editor.Cabecalho(m_codigo);
    if (c.Compra > 0) edtCompra->setText(QString::number(c.Compra));
    lbFornecedor->setText(c.NomeFornecedor);
    lbEmpresa->setText(c.NomeEmpresa);
    edtObs->setText(c.Obs);
    cpData->SetData(c.Data);
    lbSituacao->setText(EditorDevolucaoVenda::TextoDaSituacao(c.Situacao));
    CarregarLinhas();
}

void TfrmCadDevolucaoCompra::CarregarLinhas() {
    const int atual = qMax(0, grade->currentIndex().row());
    m_linhas = m_editor.Linhas(m_codigo);
    std::vector<QVariantList> linhas;
    for (const TLinha& l : m_linhas)
        linhas.push_back({l.Produto, l.Descricao, QVariant::fromValue(l.QtdComprada), QVariant::fromValue(l.QtdDevolvida),
                          QVariant::fromValue(l.Preco), QVariant::fromValue(l.Total)});
    MostrarLinhas(grade, m_modelo,
                  {{"ID_PRODUTO", TTipoCampo::Inteiro, "Código", 80},
                   {"DESCRICAO", TTipoCampo::Texto, "Descrição", 450},
                   {"QTD_COMPRADA", TTipoCampo::Decimal, "Quantidade", 110},
                   {"QTD_DEVOLVIDA", TTipoCampo::Decimal, "Qtd.Devolvida", 110},
                   {"PRECO", TTipoCampo::Decimal, "Preço", 100},
                   {"TOTAL", TTipoCampo::Decimal, "Total", 110}},
                  std::move(linhas));
    if (!m_linhas.empty()) grade->selectRow(qMin(atual, int(m_linhas.size()) - 1));
    lbTotal->setText(MoedaComMilhar(m_editor.Cabecalho(m_codigo).Total));
    MostrarLinhaAtual();
}

int TfrmCadDevolucaoCompra::LinhaAtual() const {
    const int r = grade->currentIndex().row();
    return r >= 0 && r < int(m_linhas.size()) ? r : -1;
}

void TfrmCadDevolucaoCompra::MostrarLinhaAtual() {
    const int r = LinhaAtual();
    edtQtd->setText(r < 0 ? QString()
                          : QString(m_linhas[r].QtdDevolvida.ComEscala(3).ParaTexto()).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void TfrmCadDevolucaoCompra::Importar() {
    if (!Editavel()) return;
    btnImportar->setEnabled(false);
    Tentar([&] { Mostrar(m_editor.ImportarCompra(m_codigo, edtCompra->text())); });
    Tentar([&] { Carregar(); });
    btnImportar->setEnabled(true);
    if (!m_linhas.empty()) edtQtd->setFocus();
}

void TfrmCadDevolucaoCompra::GravarItem() {
    const int r = LinhaAtual();
    if (!Editavel() || r < 0) return;
    const bool ok = Tentar([&] { m_editor.GravarLinha(m_linhas[r].Codigo, edtQtd->text()); });
    Tentar([&] { CarregarLinhas(); });
    if (ok && r + 1 < int(m_linhas.size())) {
        grade->selectRow(r + 1);
        MostrarLinhaAtual();
    }
    edtQtd->setFocus();
    edtQtd->selectAll();
}

void TfrmCadDevolucaoCompra::ExcluirItem() {
    const int r = LinhaAtual();
    if (!Editavel() || r < 0) return;
    Tentar([&] { m_editor.ExcluirLinha(m_linhas[r].Codigo); });
    Tentar([&] { CarregarLinhas(); });
}

bool TfrmCadDevolucaoCompra::GravarPendente() {
    TAviso a;
    if (!Tentar([&] { a = m_editor.GravarCabecalho(m_codigo, edtObs->text(), cpData->Data()); })) return false;
    Mostrar(a);
    return !a;
}

void TfrmCadDevolucaoCompra::Gravar() {
    if (!Editavel() || !btnGravar->isEnabled()) return;
    btnGravar->setEnabled(false);
    if (GravarPendente()) InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Devolução salva com sucesso!"));
    Tentar([&] { Carregar(); });
    btnGravar->setEnabled(true);
}

void TfrmCadDevolucaoCompra::Finalizar() {
    if (!Editavel() || !btnFinalizar->isEnabled()) return;
    edtObs->setFocus();
    TAviso a;
    if (!Tentar([&] { a = m_editor.ConferirFinalizacao(m_codigo); })) return;
    if (a) {
        Mostrar(a);
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Tem certeza que FINALIZAR DEVOLUÇÃO?"))) return;
    if (!GravarPendente()) return;
    const bool nfe = Confirmar(QString::fromUtf8("Devolução Fiscal"),
                               QString::fromUtf8("Emitir NF-e de DEVOLUÇÃO (finalidade 4) para o fornecedor, espelhando os impostos da "
                                                 "compra?\nObrigatória para devolução de compra acobertada por NF-e."));
    const bool abater = Confirmar(QStringLiteral("Financeiro"),
                                  QString::fromUtf8("Abater o valor devolvido das parcelas em aberto desta compra no Contas a Pagar?\n"
                                                    "(o excedente vira título a receber do fornecedor)"));
    btnFinalizar->setEnabled(false);
    TResultadoDevolucao r;
    if (!Tentar([&] { r = TDevolucaoController(d).FinalizarDevolucaoCompra(m_codigo, abater, nfe); })) {
        btnFinalizar->setEnabled(true);
        Tentar([&] { Carregar(); });
        return;
    }
    InformarSucesso(QStringLiteral("Pronto"), QString::fromUtf8("Devolução finalizada com sucesso!") + r.Resumo);
    ImprimirComprovante(r);
    if (r.CodigoNFe > 0 &&
        Confirmar(QString::fromUtf8("NF-e de Devolução"),
                  QString::fromUtf8("Abrir a NF-e de devolução Nº %1 agora para conferir e TRANSMITIR?").arg(r.NumeroNFe)))
        Tentar([&] {
            TfrmCadNFe tela(d, r.CodigoNFe, this);
            tela.exec();
        });
    btnFinalizar->setEnabled(true);
    accept();
}

void TfrmCadDevolucaoCompra::ImprimirComprovante(const TResultadoDevolucao& r) {
    if (!Confirmar(QStringLiteral("Comprovante"), QString::fromUtf8("Imprimir o comprovante da devolução?"))) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Tentar([&] {
        const TComprovante c = m_editor.Comprovante(m_codigo, r);
        TRelatorioHtml rel(c.Titulo, c.Subtitulo);
        for (const QString& info : c.Infos) rel.AddInfo(info);
        rel.RotuloAssinatura = QStringLiteral("Assinatura do fornecedor / transportador");
        rel.AddColuna(QString::fromUtf8("Cód."), QStringLiteral("CODIGO"), TAlinRel::raCentro, QStringLiteral("inteiro"), false);
        rel.AddColuna(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, QString(), false);
        rel.AddColuna(QStringLiteral("Qtd."), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("qtd"), false);
        rel.AddColuna(QString::fromUtf8("Preço R$"), QStringLiteral("PRECO"), TAlinRel::raDireita, QStringLiteral("moeda"), false);
        rel.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        rel.ExecutarSQL(SqlDoComprovante(), {m_codigo});
        rel.Abrir();
    });
    QApplication::restoreOverrideCursor();
}

void TfrmCadDevolucaoCompra::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Gravar(); return;
    case Qt::Key_F3: Finalizar(); return;
    case Qt::Key_F12:
        // Leaving asks nothing: every store was already committed.
        if (!grade->hasFocus()) reject();
        return;
    case Qt::Key_Delete:
        if (e->modifiers() & Qt::ControlModifier) {
            ExcluirItem();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (edtQtd->hasFocus() && !m_linhas.empty()) {
            grade->selectRow(qBound(0, LinhaAtual() + (e->key() == Qt::Key_Up ? -1 : 1), int(m_linhas.size()) - 1));
            MostrarLinhaAtual();
            edtQtd->selectAll();
            return;
        }
        break;
    case Qt::Key_Escape: return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}
