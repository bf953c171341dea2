#include "sales/impressao/TextoDaBobina.h"

#include "core/data/Dados.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "pos/ConsultasPDV.h"

#include <QFile>

namespace TextoDaBobina {
QString Gravar(const QString& arquivo, const QStringList& linhas) {
    const QString caminho = PastaDoPrograma::Arquivo(arquivo);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Excecao(QString::fromUtf8("Não foi possível gravar ") + caminho + QStringLiteral(": ") + f.errorString());
    const QByteArray bytes = (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw Excecao(QString::fromUtf8("Não foi possível gravar ") + caminho + QStringLiteral(": ") + f.errorString());
    return caminho;
}

QString GravarEImprimir(TDados& d, const QString& arquivo, const QStringList& linhas) {
    const QString caminho = Gravar(arquivo, linhas);
    ImpressaoNFe::ImprimirTextoNaBobina(ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, NomeDoTerminal(d)), linhas);
    return caminho;
}
}  // namespace TextoDaBobina
