#include "purchases/telas/FrmImportaCompra.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/LeitorNFeCompra.h"
#include "purchases/lote/ImportacaoLoteCompra.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmImportaCompra::TfrmImportaCompra(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmImportaCompra"));
    setWindowTitle(QStringLiteral("Lote XML NF-e (Compra)"));
    setFont(FonteDoTexto(12));
    EscolherArquivo = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Lote XML NF-e (Compra)")); };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Lote XML NF-e (Compra)"),
                                    QStringLiteral("Importa de uma vez os XML de NF-e de compra de uma pasta: as notas lidas e os erros de cada uma.")));
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(16, 8, 16, 8);
    edtNumero = new QLineEdit(corpo);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setPlaceholderText(QStringLiteral("Caminho"));
    connect(edtNumero, &QLineEdit::editingFinished, this, &TfrmImportaCompra::edtNumeroExit);
    lc->addWidget(edtNumero);
    abas = new QTabWidget(corpo);
    memLista = new QListWidget(abas);
    memLista->setObjectName(QStringLiteral("memLista"));
    ListBoxErro = new QListWidget(abas);
    ListBoxErro->setObjectName(QStringLiteral("ListBoxErro"));
    abas->addTab(memLista, QStringLiteral("Notas"));
    abas->addTab(ListBoxErro, QStringLiteral("Erros"));
    lc->addWidget(abas, 1);
    caixa->addWidget(corpo, 1);
    auto* rodape = CriarRodape(this);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Importar Todos"), QStringLiteral("Lista os XML da pasta do arquivo escolhido (F3)"),
                       [this] { btnImportarClick(); }, fnNovo)
        ->setObjectName(QStringLiteral("btnImportar"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("Importar Individual"), QStringLiteral("Lista só o arquivo escolhido"),
                       [this] { btnIndividualClick(); }, fnNeutro)
        ->setObjectName(QStringLiteral("btnIndividual"));
    Button1 = CriarBotaoDaFuncao(rodape, QStringLiteral("Processar"), QStringLiteral("Grava as notas da lista como compras"),
                                 [this] { Button1Click(); }, fnProcessar);
    Button1->setObjectName(QStringLiteral("Button1"));
    caixa->addWidget(rodape);
    resize(900, 600);
}

void TfrmImportaCompra::ListarPasta(const QString& pasta) {
    memLista->clear();
    edtNumero->setText(QDir::toNativeSeparators(pasta));
    memLista->addItems(ImportacaoLoteCompra::ArquivosDaPasta(pasta));
}

void TfrmImportaCompra::btnImportarClick() {
    memLista->clear();
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que Deseja Importar XML?"))) return;
    const QString arquivo = EscolherArquivo();
    if (arquivo.isEmpty()) return (void)Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Arquivo inválido!"));
    ListarPasta(QFileInfo(arquivo).absolutePath());
}

void TfrmImportaCompra::btnIndividualClick() {
    memLista->clear();
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que Deseja Importar XML?"))) return;
    const QString arquivo = EscolherArquivo();
    if (arquivo.isEmpty()) return (void)Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Arquivo inválido!"));
    edtNumero->setText(QFileInfo(arquivo).absolutePath());
    memLista->addItem(QFileInfo(arquivo).fileName());
}

void TfrmImportaCompra::edtNumeroExit() {
    QString pasta = edtNumero->text().trimmed();
    while (pasta.size() > 1 && (pasta.endsWith('/') || pasta.endsWith('\\'))) pasta.chop(1);
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) ListarPasta(pasta);
}

void TfrmImportaCompra::Button1Click() {
    Button1->setEnabled(false);
    ListBoxErro->clear();
    QStringList nomes;
    for (int i = 0; i < memLista->count(); ++i) nomes << memLista->item(i)->text();
    TResultadoLote r;
    try {
        r = ImportacaoLoteCompra::Processar(m_dados, edtNumero->text().trimmed(), nomes, ConferenciaXml::RegrasDaEmpresa(m_dados), [this](int i) {
            memLista->setCurrentRow(i);
            QApplication::processEvents();
        });
    } catch (...) {
        Button1->setEnabled(true);
        throw;
    }
    ListBoxErro->addItems(r.erros);
    Button1->setEnabled(true);
    if (r.erros.isEmpty()) InformarSucesso(QStringLiteral("Pronto"), ImportacaoLoteCompra::Mensagem(r));
    else Avisar(QString::fromUtf8("Importação com falhas"), ImportacaoLoteCompra::Mensagem(r));
}

void TfrmImportaCompra::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3) return btnImportarClick();
    if (e->key() == Qt::Key_Escape) return reject();
    if (e->key() == Qt::Key_Delete && memLista->hasFocus() && memLista->currentItem()) {
        delete memLista->takeItem(memLista->currentRow());
        return;
    }
    QDialog::keyPressEvent(e);
}
