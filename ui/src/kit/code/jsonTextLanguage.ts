import {
  continuedIndent,
  foldInside,
  foldNodeProp,
  indentNodeProp,
  LanguageSupport,
  LRLanguage,
} from '@codemirror/language';
import { styleTags, tags } from '@lezer/highlight';
import { parser } from './jsonTextParser';

/** Marks `{{name}}` placeholders apart from the strings and keys around them. */
export const placeholderTag = tags.special(tags.variableName);

const jsonTextLanguage = LRLanguage.define({
  name: 'json',
  parser: parser.configure({
    props: [
      styleTags({
        String: tags.string,
        Number: tags.number,
        'True False': tags.bool,
        PropertyName: tags.propertyName,
        Null: tags.null,
        Placeholder: placeholderTag,
        LineComment: tags.lineComment,
        BlockComment: tags.blockComment,
        ', :': tags.separator,
        '[ ]': tags.squareBracket,
        '{ }': tags.brace,
      }),
      indentNodeProp.add({
        Object: continuedIndent({ except: /^\s*\}/ }),
        Array: continuedIndent({ except: /^\s*\]/ }),
      }),
      foldNodeProp.add({ 'Object Array': foldInside }),
    ],
  }),
  languageData: {
    indentOnInput: /^\s*[}\]]$/,
    commentTokens: { line: '//', block: { open: '/*', close: '*/' } },
  },
});

/** JSON with comments and placeholders, for the JSON editor's colours, folding and indentation. */
export function jsonText(): LanguageSupport {
  return new LanguageSupport(jsonTextLanguage);
}
