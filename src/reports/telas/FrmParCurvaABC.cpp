#include "reports/telas/FrmParCurvaABC.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "reports/abc/CurvaABCClassica.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

TfrmParCurvaABC::TfrmParCurvaABC(TDados& dados, QWidget* dono) : QDialog(dono), d(dados) {
    setObjectName(QStringLiteral("frmParCurvaABC"));
    setWindowTitle(QStringLiteral("Curva ABC"));
    setModal(true);
    resize(560, 300);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(CriarCabecalho(this, QStringLiteral("Curva ABC"),
                                QStringLiteral("Os produtos vendidos no período, classificados em A, B e C pelo peso de cada um no "
                                               "faturamento.")));
    auto* campos = new QFormLayout;
    campos->setContentsMargins(24, 12, 24, 4);
    cbEmpresa = new QComboBox(this);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    for (const auto& [codigo, nome] : EmpresasDaCurvaClassica(d.Conexao)) cbEmpresa->addItem(nome, codigo);
    cbEmpresa->setCurrentIndex(0);
    chkPeriodo = new QCheckBox(QStringLiteral("Informar período"), this);
    chkPeriodo->setObjectName(QStringLiteral("chkPeriodo"));
    chkPeriodo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    const QDate hoje = Relogio::Agora().date();
    MaskInicio = new TCampoData(this);
    MaskInicio->setObjectName(QStringLiteral("MaskInicio"));
    MaskInicio->SetData(QDate(hoje.year(), hoje.month(), 1));
    MaskFim = new TCampoData(this);
    MaskFim->setObjectName(QStringLiteral("MaskFim"));
    MaskFim->SetData(hoje);
    campos->addRow(QStringLiteral("Selecione Empresa"), cbEmpresa);
    campos->addRow(QString(), chkPeriodo);
    campos->addRow(QStringLiteral("Início"), MaskInicio);
    campos->addRow(QStringLiteral("Fim"), MaskFim);
    v->addLayout(campos);
    v->addStretch(1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    CriarBotaoDaFuncao(barra, QStringLiteral("F4 · Imprimir"), QStringLiteral("Classifica as vendas e abre o relatório"),
                       [this] { Imprimir(); }, fnImprimir)
        ->setObjectName(QStringLiteral("btnImprimir"));
    CriarBotaoDaFuncao(barra, QStringLiteral("ESC · Sair"), QString(), [this] { reject(); }, fnSair);
    v->addWidget(barra);
    InstalarFocoSublinhado(this);
}

void TfrmParCurvaABC::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) {
        e->accept();
        return Imprimir();
    }
    QDialog::keyPressEvent(e);
}

void TfrmParCurvaABC::Imprimir() {
    QDate ini(1000, 1, 1), fim(9999, 12, 31);
    if (chkPeriodo->isChecked()) {
        if (MaskInicio->Vazio() || MaskFim->Vazio()) {
            Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Informe a data inicial e a final do período."));
            (MaskInicio->Vazio() ? MaskInicio : MaskFim)->setFocus();
            return;
        }
        ini = MaskInicio->Data();
        fim = MaskFim->Data();
    }
    TCurvaABCClassica curva(d.Conexao);
    curva.Gerar(cbEmpresa->currentData().toInt(), ini, fim);
    if (curva.Linhas() == 0) {
        Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Não existe nenhum registro para ser visualizado!"));
        return;
    }
    TRelatorioHtml r(QStringLiteral("Curva ABC"), ParametroDaCurvaClassica(chkPeriodo->isChecked(), ini, fim));
    r.AddInfo(QStringLiteral("Empresa: ") + cbEmpresa->currentText());
    r.Exportacoes = {TFormatoExportacao::PDF, TFormatoExportacao::Planilha};
    r.AddColuna(QStringLiteral("Cód."), QStringLiteral("ID_PRODUTO"), TAlinRel::raDireita, QStringLiteral("inteiro"), false);
    r.AddColuna(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"), TAlinRel::raEsquerda, {}, false);
    r.AddColuna(QStringLiteral("Qtd"), QStringLiteral("QTD"), TAlinRel::raDireita, QStringLiteral("qtd"), true);
    r.AddColuna(QStringLiteral("Total"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    r.AddColuna(QStringLiteral("% acumulado"), QStringLiteral("PERCENTUAL"), TAlinRel::raDireita, QStringLiteral("perc"), false);
    r.AddColuna(QStringLiteral("Curva"), QStringLiteral("CURVA"), TAlinRel::raCentro, {}, false);
    {
        TConsulta q = curva.Ler();
        r.CarregarDataset(q);
    }
    curva.Descartar();
    r.Abrir();
}
