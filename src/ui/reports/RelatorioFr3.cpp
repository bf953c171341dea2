#include "ui/reports/RelatorioFr3.h"

#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"

#include <QFileInfo>
#include <QMap>

namespace {
const QString kArea = QStringLiteral("Relatorios");

QMap<QString, TFabricaLayout>& Registro() {
    static QMap<QString, TFabricaLayout> registro;
    return registro;
}

QString Chave(const QString& modelo) { return modelo.trimmed().toLower(); }

// Controls of the purchase screen that some templates' scripts refer to.
const char* const kControlesDeCompra[] = {"ckAjustaPC", "ckAjustaPV", "ckGeraCP", "ckGeraES"};
}  // namespace

void RegistrarLayout(const QString& aModelo, TFabricaLayout aFabrica) { Registro().insert(Chave(aModelo), std::move(aFabrica)); }
void RemoverLayout(const QString& aModelo) { Registro().remove(Chave(aModelo)); }
bool ExisteLayout(const QString& aModelo) { return Registro().contains(Chave(aModelo)); }

bool TRelatorioLayout::CarregarDoArquivo(const QString& caminho) {
    const QString modelo = QFileInfo(caminho).fileName();
    const auto it = Registro().constFind(Chave(modelo));
    if (it == Registro().cend() || !*it) return false;
    const TDefinicaoLayout d = (*it)();
    Script = d.Script;
    Objetos = d.Objetos;
    FModelo = modelo;
    return true;
}

TObjetoRelatorio* TRelatorioLayout::Objeto(const QString& nome) {
    for (TObjetoRelatorio& o : Objetos)
        if (o.Nome.compare(nome, Qt::CaseInsensitive) == 0) return &o;
    return nullptr;
}

bool CarregarFr3(TRelatorioLayout& aRelatorio, const QString& aArquivo) {
    const QString caminho = PastaDoPrograma::Arquivo(QStringLiteral("Relatorio/") + aArquivo);
    LogPasso(kArea, QStringLiteral("abrindo ") + aArquivo, caminho);
    bool carregado = false;
    try {
        carregado = aRelatorio.CarregarDoArquivo(caminho);
    } catch (const std::exception&) {
        carregado = false;
    }
    if (!carregado) {
        LogAviso(kArea, QStringLiteral("relatorio nao encontrado"), caminho);
        return false;
    }
    for (const char* controle : kControlesDeCompra) {
        const QString nome = QString::fromLatin1(controle);
        if (aRelatorio.Script.contains(nome, Qt::CaseInsensitive) && !aRelatorio.Objeto(nome)) {
            aRelatorio.Script = QStringLiteral("begin\nend.");
            LogAviso(kArea, QStringLiteral("script do relatorio de Compras ignorado"), caminho);
            break;
        }
    }
    return true;
}

void CorrigirSubtotalPV(TRelatorioLayout& aRelatorio) {
    TObjetoRelatorio* memo = aRelatorio.Objeto(QStringLiteral("frxDBPVSUBTOTAL"));
    if (!memo || !memo->Memo) return;
    const QString texto = memo->Texto.trimmed().remove(u' ');
    if (texto.compare(QStringLiteral("[SUM(<frxDBItens.\"PRECO\">,DetailData1)]"), Qt::CaseInsensitive) != 0) return;
    memo->Texto = QStringLiteral("[SUM(<frxDBItens.\"VALOR_ITEM\">, DetailData1)]");
    LogInfo(kArea, QStringLiteral("subtotal do comprovante pelo bruto do item"),
            QStringLiteral("o .fr3 somava o preco unitario"));
}
