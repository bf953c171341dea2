#pragma once
// One NF-e carried by a road CT-e, read from its XML file with the engine's
// safe reader: its recipient (created when missing), the route, the cargo
// value and gross weight, and one item with the note's key.
#include <QString>

class TConexao;

struct TImportacaoNFe {
    int destinatario = 0, numero = 0;
    bool semPeso = false;
};

// Raises Excecao ("Arquivo Inválido!" for a missing file, the reader's text
// for an unreadable one); nothing is written then.
TImportacaoNFe ImportarNFePorXml(TConexao& conexao, int codigoCTe, int empresa, int usuario, const QString& caminho);
