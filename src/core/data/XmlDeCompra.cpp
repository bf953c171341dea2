#include "core/data/XmlDeCompra.h"

#include "core/data/Validacao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>

namespace {
QString PastaBase(TConexao& c, int idEmpresa) {
    TConsulta q(c, QStringLiteral("SELECT PATHXMLENTRADA FROM VENDAS_PARAMETROS WHERE EMPRESA = :EMPRESA"));
    q.Param(QStringLiteral("EMPRESA")) = idEmpresa;
    q.Abrir();
    const QString configurada = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    // A relative folder is taken inside the program folder, not wherever the process runs.
    return QDir(PastaDoPrograma::Caminho()).absoluteFilePath(configurada.isEmpty() ? QStringLiteral("Xml_Compra")
                                                                                  : configurada);
}

QString ComLinhasCrLf(const QString& texto) {
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
}

QString CaminhoXmlDeCompra(TConexao& c, int idEmpresa, const QString& chave) {
    const QString limpa = SoCaracteresDaChave(chave);
    if (limpa.size() != 44) return {};
    const QString pasta = QDir::cleanPath(PastaBase(c, idEmpresa) + '/' + limpa.mid(6, 14) + '/' +
                                          QStringLiteral("20") + limpa.mid(2, 4));
    if (!QDir().mkpath(pasta)) return {};
    return pasta + '/' + limpa + QStringLiteral("-entNFe.xml");
}

QString GravarXmlDeCompra(TConexao& c, int idEmpresa, const QString& xml, const QString& chave, bool esperarODisco) {
    if (xml.trimmed().isEmpty()) return {};
    const QString caminho = CaminhoXmlDeCompra(c, idEmpresa, chave);
    if (caminho.isEmpty()) return {};
    const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + ComLinhasCrLf(xml).toUtf8();
    if (esperarODisco) {
        QSaveFile f(caminho);
        if (!f.open(QIODevice::WriteOnly)) return {};
        if (f.write(bytes) != bytes.size() || !f.commit()) return {};
        return caminho;
    }
    // Written beside it and put in place at once: a reader finds the old
    // file or the new one whole.
    QTemporaryFile f(caminho + QStringLiteral(".XXXXXX"));
    f.setAutoRemove(true);
    if (!f.open() || f.write(bytes) != bytes.size() || !f.flush()) return {};
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(caminho).constData()) != 0) return {};
    f.setAutoRemove(false);
    return caminho;
}
