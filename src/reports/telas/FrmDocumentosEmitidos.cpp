#include "reports/telas/FrmDocumentosEmitidos.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
TGradeBS* Grade(QWidget* dono, QStandardItemModel* modelo, const QString& nome) {
    auto* g = new TGradeBS(dono);
    g->setObjectName(nome);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

QLabel* Valor(QWidget* dono, const QString& nome) {
    auto* l = new QLabel(QStringLiteral("0,00"), dono);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    return l;
}
}  // namespace

TFrmdfe::TFrmdfe(TDados& dados, QWidget* dono) : QWidget(dono), d(dados) {
    setObjectName(QStringLiteral("Frmdfe"));
    setWindowTitle(QStringLiteral("Documentos Fiscais Emitidos"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Documentos Fiscais Emitidos"),
                                QStringLiteral("As NFC-e e as NF-e emitidas no período, com o total de cada uma e o total geral.")));
    auto* filtro = new QHBoxLayout;
    filtro->setContentsMargins(16, 8, 16, 4);
    filtro->addWidget(new QLabel(QStringLiteral("Período"), this));
    const QDate hoje = Relogio::Agora().date();
    maskInicio = new TCampoData(this);
    maskInicio->setObjectName(QStringLiteral("maskInicio"));
    maskInicio->SetData(QDate(hoje.year(), hoje.month(), 1));
    maskFim = new TCampoData(this);
    maskFim->setObjectName(QStringLiteral("maskFim"));
    maskFim->SetData(hoje);
    filtro->addWidget(maskInicio);
    filtro->addWidget(new QLabel(QStringLiteral("a"), this));
    filtro->addWidget(maskFim);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar Período"), this);
    filtrar->setObjectName(QStringLiteral("btnFiltrar"));
    connect(filtrar, &QPushButton::clicked, this, [this] { FiltrarPeriodo(); });
    filtro->addWidget(filtrar);
    filtro->addStretch(1);
    v->addLayout(filtro);
    Nfce = new QStandardItemModel(this);
    Nfe = new QStandardItemModel(this);
    auto* abas = new QTabWidget(this);
    abas->addTab(Grade(this, Nfce, QStringLiteral("grdNfce")), QStringLiteral("NFC-e"));
    abas->addTab(Grade(this, Nfe, QStringLiteral("grdNfe")), QStringLiteral("NF-e"));
    v->addWidget(abas, 1);
    auto* totais = new QGridLayout;
    totais->setContentsMargins(16, 4, 16, 4);
    lblTotalNfce = Valor(this, QStringLiteral("lblTotalNfce"));
    lblTotalNfe = Valor(this, QStringLiteral("lblTotalNfe"));
    lblTotalGeral = Valor(this, QStringLiteral("lblTotalGeral"));
    totais->setColumnStretch(0, 1);
    totais->addWidget(new QLabel(QStringLiteral("Total NFC-e :"), this), 0, 1);
    totais->addWidget(lblTotalNfce, 0, 2);
    totais->addWidget(new QLabel(QStringLiteral("Total NF-e :"), this), 1, 1);
    totais->addWidget(lblTotalNfe, 1, 2);
    totais->addWidget(new QLabel(QStringLiteral("Total Geral :"), this), 2, 1);
    totais->addWidget(lblTotalGeral, 2, 2);
    totais->addWidget(new QLabel(QStringLiteral("Notas canceladas aparecem marcadas e ficam fora dos totais."), this), 3, 0, 1, 3);
    v->addLayout(totais);
    auto* rodape = CriarRodape(this);
    rodape->setFixedHeight(56);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Fechar"), {}, [this] { close(); }, fnSair);
    v->addWidget(rodape);
}

void TFrmdfe::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (FMostrado) return;
    FMostrado = true;
    FiltrarPeriodo();
}

void TFrmdfe::Preencher(QStandardItemModel* m, const std::vector<TDocumentoEmitido>& lista) {
    m->clear();
    m->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Chave de acesso"), QStringLiteral("Emissão"),
                                  QStringLiteral("Total"), QStringLiteral("Situação")});
    for (const TDocumentoEmitido& doc : lista) {
        QList<QStandardItem*> l{new QStandardItem(QString::number(doc.Numero)), new QStandardItem(doc.Chave),
                                new QStandardItem(doc.Emissao.toString(QStringLiteral("dd/MM/yyyy"))),
                                new QStandardItem(TotalDosDocumentos(doc.Total)),
                                new QStandardItem(doc.Cancelado ? QStringLiteral("CANCELADA (fora do total)") : QString())};
        l[0]->setTextAlignment(Qt::AlignCenter);
        l[2]->setTextAlignment(Qt::AlignCenter);
        l[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m->appendRow(l);
    }
}

void TFrmdfe::FiltrarPeriodo() {
    TDocumentosEmitidos r;
    try {
        r = LerDocumentosEmitidos(d.Conexao, d.idEmpresa, maskInicio->Vazio() ? QDate() : maskInicio->Data(),
                                  maskFim->Vazio() ? QDate() : maskFim->Data());
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("Documentos Fiscais Emitidos"), MensagemDaExcecao(e));
        return;
    }
    Preencher(Nfce, r.Nfce);
    Preencher(Nfe, r.Nfe);
    lblTotalNfce->setText(TotalDosDocumentos(r.TotalNfce));
    lblTotalNfe->setText(TotalDosDocumentos(r.TotalNfe));
    lblTotalGeral->setText(TotalDosDocumentos(r.TotalGeral()));
}
