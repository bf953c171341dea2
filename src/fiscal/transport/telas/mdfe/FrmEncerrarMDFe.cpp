#include "fiscal/transport/telas/mdfe/FrmEncerrarMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/mdfe/EditorMDFe.h"
#include "fiscal/transport/mdfe/NaoEncerradosMDFe.h"
#include "platform/base/Excecao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmEncerrar::TfrmEncerrar(TDados& dados, QWidget* dono) : QDialog(dono), d(dados) {
    setObjectName(QStringLiteral("frmEncerrar"));
    setWindowTitle(QStringLiteral("MDF-e não encerrados"));
    setFont(FonteDoTexto(11));
    resize(900, 560);
    CriarComponente = [this] { return TDmMDFe::ConfiguraMDFe(d.Conexao, d.idEmpresa); };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("MDF-e não encerrados"),
                                    QStringLiteral("Os manifestos autorizados que ainda não foram encerrados na Sefaz.")));
    QString fantasia;
    try {
        fantasia = EditorMDFe::FantasiaDaEmpresa(d.Conexao, d.idEmpresa);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("empresa da lista de nao encerrados"), MensagemDaExcecao(e));
    }
    auto* empresa = new QLabel(QStringLiteral("Empresa: ") + fantasia, this);
    empresa->setObjectName(QStringLiteral("lbEmpresa"));
    empresa->setContentsMargins(16, 6, 16, 2);
    caixa->addWidget(empresa);
    grade = new QTableWidget(0, 2, this);
    // Odd records on the darker shade; the chosen one bold black on grey.
    QPalette cores = grade->palette();
    cores.setColor(QPalette::Base, QColor(231, 236, 241));
    cores.setColor(QPalette::AlternateBase, QColor(245, 248, 250));
    grade->setPalette(cores);
    grade->setAlternatingRowColors(true);
    grade->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: rgb(192,192,192); color: black; font-weight: bold; }"));
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({"Chave", "Protocolo"});
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setColumnWidth(0, 520);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    caixa->addWidget(grade, 1);
    auto* rodape = CriarRodape(this);
    // Inside a layout the footer keeps its own height.
    rodape->setMinimumHeight(64);
    btPesquisar = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Pesquisar"), QStringLiteral("Pergunta à Sefaz"), [this] { Pesquisar(); },
                                     fnConsultar);
    btEncerrar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Encerrar"), QStringLiteral("Encerra o manifesto escolhido"),
                                    [this] { Encerrar(); }, fnProcessar);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Fecha a lista"), [this] { accept(); }, fnSair)
        ->setObjectName(QStringLiteral("btSairEncerrar"));
    caixa->addWidget(rodape);
    Carregar();
}

void TfrmEncerrar::Carregar() {
    const auto linhas = TNaoEncerradosMDFe(d.Conexao, {}, d.idEmpresa, d.idUsuario).Lista();
    grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        grade->setItem(i, 0, new QTableWidgetItem(linhas[i].Chave));
        grade->setItem(i, 1, new QTableWidgetItem(linhas[i].Protocolo));
    }
    if (!linhas.empty()) grade->setCurrentCell(0, 0);
}

void TfrmEncerrar::Pesquisar() {
    btPesquisar->setEnabled(false);
    try {
        TNaoEncerradosMDFe(d.Conexao, CriarComponente(), d.idEmpresa, d.idUsuario).Pesquisar();
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("consulta nao encerrados"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    btPesquisar->setEnabled(true);
    Carregar();
}

void TfrmEncerrar::Encerrar() {
    const int linha = grade->currentRow();
    if (linha < 0) {
        Informar(QStringLiteral("Nada encontrado"), QStringLiteral("Não existe MDFe para ser ENCERRADA "));
        return;
    }
    btEncerrar->setEnabled(false);
    try {
        TNaoEncerradosMDFe(d.Conexao, CriarComponente(), d.idEmpresa, d.idUsuario)
            .Encerrar(grade->item(linha, 0)->text(), grade->item(linha, 1)->text());
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("MDFe"), QStringLiteral("encerrar MDF-e"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    }
    btEncerrar->setEnabled(true);
    Carregar();
}

void TfrmEncerrar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) return btPesquisar->Click();
    if (e->key() == Qt::Key_F3) return btEncerrar->Click();
    if (e->key() == Qt::Key_Escape) return accept();
    QDialog::keyPressEvent(e);
}
