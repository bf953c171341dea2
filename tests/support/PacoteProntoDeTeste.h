#pragma once
// The waiting update folder (atualizacao/pronta) as a verified download
// leaves it: the package's files, the manifest signed with the test key, its
// signature and the package itself. For the tests of what runs at install.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

void GravarPacotePronto(const QString& pastaDoPrograma, const QString& versao,
                        const QList<QPair<QString, QByteArray>>& arquivos);
