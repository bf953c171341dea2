/*
 * Imports a batch of fiscal XML files, either NFC-e or NF-e of sale, according to the batch kind
 * received when the window is built. The operator picks a file, which fills the path with its
 * folder and the list with every name found there or with that file alone. Names can be taken off
 * the list before processing. Processing sends the path and the remaining names to the import
 * routine, which reports the current row back through a callback and returns the errors and the
 * data for the final message. The path field and the list are the only state between the steps, so
 * they must agree when processing starts.
 */
#include "fiscal/nfce/telas/FrmImportaXML.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "registers/telas/PecasDasTelas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The batch kind is kept because it is needed again in Processar, for the import and for its final
// message. Here it selects the titles and the object name.
TfrmImportaXML::TfrmImportaXML(TDados& dados, QWidget* dono, ImportacaoXmlNFCe::TLoteXml lote)
    : QDialog(dono), m_dados(dados), m_lote(lote) {
    const bool nfce = lote == ImportacaoXmlNFCe::TLoteXml::NFCe;
    const QString titulo = nfce ? QStringLiteral("Lote XML NFC-e") : QStringLiteral("Lote XML NF-e (Venda)");
    setObjectName(nfce ? QStringLiteral("frmImportaXML") : QStringLiteral("frmImportaXMLNFe"));
    setWindowTitle(titulo);
    setFont(FonteDoTexto(12));
    resize(900, 600);
    // A replaceable function: whoever sets another one after construction answers the choice
    // without a dialog. An empty string means that no file was chosen.
    EscolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, windowTitle(), {}, QStringLiteral("XML (*.xml)"));
    };
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, titulo,
                                    nfce ? QString::fromUtf8("Importa de uma vez os XML de NFC-e de uma pasta: as notas lidas e os "
                                                             "erros de cada uma.")
                                         : QString::fromUtf8("Importa de uma vez os XML de NF-e de venda de uma pasta: as notas "
                                                             "lidas e os erros de cada uma.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 8);
    edtNumero = Nomeado(new QLineEdit(area), "edtNumero");
    // The filter watches for the focus leaving this field, which lists a folder typed by hand.
    edtNumero->installEventFilter(this);
    la->addWidget(RotuloDeLista(area, QStringLiteral("Caminho"), nullptr, true));
    la->addWidget(edtNumero);
    auto* listas = new QHBoxLayout;
    auto* notas = new QVBoxLayout;
    notas->addWidget(RotuloDeLista(area, QStringLiteral("Notas"), nullptr, true));
    memLista = Nomeado(new QListWidget(area), "memLista");
    // The filter gives the Delete key its meaning on this list.
    memLista->installEventFilter(this);
    notas->addWidget(memLista, 1);
    auto* erros = new QVBoxLayout;
    erros->addWidget(RotuloDeLista(area, QStringLiteral("Erros"), nullptr, true));
    ListBoxErro = Nomeado(new QListWidget(area), "ListBoxErro");
    erros->addWidget(ListBoxErro, 1);
    // The error list gets twice the width of the notes, with stretch 2 against 1.
    listas->addLayout(notas, 1);
    listas->addLayout(erros, 2);
    la->addLayout(listas, 1);
    caixa->addWidget(area, 1);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);
    auto* btTodos = CriarBotaoDaFuncao(rodape, QStringLiteral("Importar Todos"), QStringLiteral("Lista todos os XML da pasta do arquivo escolhido"),
                                       [this] { ImportarTodos(); }, fnConsultar);
    btTodos->setObjectName(QStringLiteral("btnTodos"));
    auto* btUm = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Importar Individual"), QStringLiteral("Lista só o arquivo escolhido"),
                                    [this] { ImportarIndividual(); }, fnConsultar);
    btUm->setObjectName(QStringLiteral("btnImportar"));
    btnProcessar = CriarBotaoDaFuncao(rodape, QStringLiteral("Processar"), QStringLiteral("Importa as notas da lista"),
                                      [this] { Processar(); }, fnProcessar);
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    auto* btSair = CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha esta janela"), [this] { reject(); },
                                      fnSair);
    btSair->setObjectName(QStringLiteral("btnFechar"));
    caixa->addWidget(rodape);
}

// Returns an empty string both when the operator declines, silently, and when no file is chosen,
// with a warning. Callers only test for empty and stop.
QString TfrmImportaXML::Escolher() {
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que Deseja Importar XML?"))) return {};
    const QString arquivo = EscolherArquivo ? EscolherArquivo() : QString();
    if (arquivo.isEmpty()) Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Arquivo inválido!"));
    return arquivo;
}

// Replaces the whole list, so names removed by hand come back when the folder is listed again.
void TfrmImportaXML::ListarPasta(const QString& pasta) {
    memLista->clear();
    memLista->addItems(ImportacaoXmlNFCe::NomesDaPasta(pasta));
}

// The chosen file only points to its folder: picking C:/xml/a.xml lists what is in C:/xml. Giving
// up the choice leaves the previous path and list untouched.
void TfrmImportaXML::ImportarTodos() {
    const QString arquivo = Escolher();
    if (arquivo.isEmpty()) return;
    edtNumero->setText(QFileInfo(arquivo).absolutePath());
    ListarPasta(edtNumero->text());
}

// The list is emptied before the choice, so giving up leaves it empty, unlike ImportarTodos.
// Folder and bare file name are kept apart because Processar passes them separately.
void TfrmImportaXML::ImportarIndividual() {
    memLista->clear();
    const QString arquivo = Escolher();
    if (arquivo.isEmpty()) return;
    edtNumero->setText(QFileInfo(arquivo).absolutePath());
    memLista->addItem(QFileInfo(arquivo).fileName());
}

void TfrmImportaXML::Processar() {
    ListBoxErro->clear();
    // Blocks a second run while this one is going on; the matching line after the try runs on
    // success and on failure.
    btnProcessar->setEnabled(false);
    QStringList nomes;
    // Copies the names first, so the import works on a fixed list.
    for (int i = 0; i < memLista->count(); ++i) nomes << memLista->item(i)->text();
    try {
        const ImportacaoXmlNFCe::TResumo r = ImportacaoXmlNFCe::Importar(
            m_dados, edtNumero->text(), nomes,
            [this](int i) {
                // The index is used directly as a row, so the list must keep the order in which
                // the names were copied.
                memLista->setCurrentRow(i);
                // Lets the window repaint during the import while leaving clicks and keys in the
                // queue, so the operator can't change the list in the middle of it.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            m_lote);
        ListBoxErro->addItems(r.erros);
        QString titulo;
        bool sucesso = false;
        // The title and the success flag are outputs of this call, so it must come before the
        // choice of message.
        const QString texto = ImportacaoXmlNFCe::MensagemFinal(r, titulo, sucesso, m_lote);
        if (sucesso) InformarSucesso(titulo, texto);
        else Avisar(titulo, texto);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8(e.what()));
    }
    btnProcessar->setEnabled(true);
}

bool TfrmImportaXML::eventFilter(QObject* o, QEvent* e) {
    if (o == memLista && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        // takeItem hands over the ownership of the item, hence the delete. With no current row it
        // returns null, and deleting null does nothing.
        delete memLista->takeItem(memLista->currentRow());
        return true;
    }
    if (o == edtNumero && e->type() == QEvent::FocusOut) {
        // Trailing separators are cut before the test: "/dados/xml//" becomes "/dados/xml". Text
        // that isn't an existing folder leaves the list as it was.
        QString pasta = edtNumero->text().trimmed();
        while (pasta.endsWith('/') || pasta.endsWith('\\')) pasta.chop(1);
        if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) ListarPasta(pasta);
    }
    // The focus event goes on to the base class and isn't consumed, because the field still needs
    // it for its own cursor and state.
    return QDialog::eventFilter(o, e);
}

// Other keys go to QDialog, whose own handling of ESC closes the window.
void TfrmImportaXML::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3) return ImportarIndividual();
    QDialog::keyPressEvent(e);
}
